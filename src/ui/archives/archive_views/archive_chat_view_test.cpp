#include "src/ui/archives/archive_views/archive_chat_view.h"

#include <gtest/gtest.h>

#include <memory>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/archives/archive_cloud/archive_cloud.h"
#include "src/ui/archives/archive_json.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives/archive_views/archive_search.h"
#include "src/ui/archives/testing/body_folder.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::archive_views {
namespace {

using archives::ArchiveChat;
using archives::ArchiveMessage;
using archives::ArchiveSource;
using veltra::testing::element_children;
using veltra::testing::TestDom;

constexpr ArchiveSource kTelegram = ArchiveSource::Telegram;
// An exact multiple of 86400 (19787 days), so kDay + 86400 is the first second of Wednesday and
// smaller offsets stay on Tuesday in UTC.
constexpr std::int64_t kDay = 1709596800;  // Tuesday 5 March 2024 00:00 UTC

// A timestamp of 0 makes the message undated, which the day separator cases rely on.
ArchiveMessage msg(std::uint32_t id, std::int64_t timestamp, std::string sender, std::string body = "hi") {
  ArchiveMessage m;
  m.id = id;
  m.timestamp = timestamp;
  m.sender = std::move(sender);
  m.body = std::move(body);
  return m;
}
ArchiveMessage system_line(std::uint32_t id, std::int64_t timestamp) {
  ArchiveMessage m = msg(id, timestamp, "System", "Bob joined");
  // The flag, not the sender's name "System", is what these tests use to mark a system line.
  m.is_system = true;
  return m;
}
ArchiveMessage reply(std::uint32_t id, std::string sender, std::uint32_t to) {
  // The offset puts replies after messages stamped kDay and still on the same day: id 2 gets kDay
  // + 102. No extra separator comes between a reply and what it quotes.
  ArchiveMessage m = msg(id, kDay + 100 + id, std::move(sender), "re");
  m.reply_to_id = to;
  return m;
}

ArchiveChat chat_of(std::vector<ArchiveMessage> messages, std::string current_user = "Me") {
  ArchiveChat chat;
  // The id is fixed because props() opens "trip" by default and the service's copy is kept under
  // archives/trip. cloud_synced is left alone, so a test that needs a cloud archive sets it on the
  // stored entry.
  chat.id = "trip";
  chat.source = kTelegram;
  chat.title = "Trip";
  chat.current_user = std::move(current_user);
  chat.messages = std::move(messages);
  return chat;
}

// Searches depth first below `node`, which is not itself tested, and gives the first descendant
// that carries the attribute, or nullptr. The callers use that null to tell that an entry has no
// avatar slot, name or quote.
const veltra::DomNode* find_in(const veltra::DomNode& node, std::string_view attribute) {
  for (const veltra::DomNode* child : element_children(node)) {
    if (child->attribute(attribute)) return child;
    if (const auto* found = find_in(*child, attribute)) return found;
  }
  return nullptr;
}

// One line per entry of the message area: "day <label>", or the message's id,
// kind, top margin, whether its sender is named, its avatar slot and its quote.
std::vector<std::string> entries(const TestDom& dom) {
  // The message area must be on screen: on a status screen there is no archive-messages element
  // and the lookup below has nothing to dereference. Call this after opened() or after waiting for
  // the area.
  std::vector<std::string> out;
  for (const veltra::DomNode* entry : element_children(dom.node(*dom.find_by_id("archive-messages")))) {
    // Separators are taken out first, because the lines below read data-archive-message and the
    // inline styles without checking that they are there.
    if (entry->attribute("data-archive-day")) {
      out.push_back("day " + entry->text_content());
      continue;
    }
    // The kind is read from how the entry is aligned: flex-end is "own", center is "system", and
    // whatever else is "other".
    const std::string justify = *dom.style(entry->id(), "justify-content");
    const std::string kind = justify == "flex-end" ? "own" : justify == "center" ? "system" : "other";
    const auto* avatar = find_in(*entry, "data-archive-avatar");
    const auto* quote = find_in(*entry, "data-archive-quote");
    // The parts come in a fixed order, so the expected strings must follow it: id, kind, margin,
    // named, avatar, quote. A reply that opens a run reads "4 other 10px named avatar:visible
    // quote:Bobsecond".
    std::string line =
        *entry->attribute("data-archive-message") + " " + kind + " " + *dom.style(entry->id(), "margin-top");
    if (find_in(*entry, "data-archive-sender")) line += " named";
    // Visibility is reported and not mere presence: later messages of a run keep a hidden slot,
    // while own messages have no slot and add nothing here.
    if (avatar) line += " avatar:" + *dom.style(avatar->id(), "visibility");
    // The quoted sender and text run together without a space, so "Bob" and "second" give
    // "Bobsecond".
    if (quote) line += " quote:" + quote->text_content();
    out.push_back(line);
  }
  return out;
}

class ArchiveChatViewTest : public api::StandInTest {
 protected:
  archives::testing::TemporaryBodyFolder bodies_;
  static ArchiveChatViewProps props(std::string id = "trip") {
    ArchiveChatViewProps p;
    p.archive_id = std::move(id);
    // Must be set: the props default to WhatsApp, while the chats and the index of these tests are
    // saved under Telegram.
    p.source = kTelegram;
    return p;
  }
  // "trip" in the device's cloud index, with no copy here.
  static void index_trip_in_the_cloud() {
    archives::CloudArchiveMeta meta;
    meta.id = "trip";
    meta.source = "telegram";
    // The view titles its failed and gone screens with this name while there is no stored copy to
    // take a title from.
    meta.display_name = "Trip";
    archives::save_cloud_archive_index(kTelegram, {meta});
  }
  // The service keeps "trip": two messages, three entries with their day.
  static void keep_trip_in_the_cloud() {
    // The body is made by the app's own serializer, so what the service returns keeps to the
    // format the app reads.
    stand_in().put_state(
        "archives/trip",
        nlohmann::json::parse(
            archives::archive_chat_to_json(chat_of({msg(1, kDay, "Ann", "Hello"), msg(2, kDay, "Me", "Hi")}))
                .value()));
  }
  // The archive is read on the worker pool: the view shows it once loaded.
  static void opened(TestDom& dom) {
    // Ends on any screen but the first local load, so "Loading archive from cloud…", a failure or
    // a damaged copy also count as opened. A test that needs the messages of a cloud archive has
    // to wait for them itself. If the wait times out, the assertion leaves this helper and not the
    // calling test.
    ASSERT_TRUE(veltra::testing::run_until([&] {
      dom.settle();
      auto status = dom.find_by_id("archive-chat-status");
      return !status || dom.text(*status) != "Loading archive\u2026";
    }));
  }
  // Each key is searched on the worker pool: the message area is busy until
  // the last key's matches show.
  static void search(TestDom& dom, std::string query) {
    // An empty or blank query is never marked busy, so for it the wait ends as soon as the view
    // has settled. That says nothing about a reload of the archive that may still be running.
    dom.input(*dom.find_by_id("archive-search"), std::move(query));
    ASSERT_TRUE(veltra::testing::run_until([&] {
      dom.settle();
      return dom.attribute(*dom.find_by_id("archive-messages"), "aria-busy") == "false";
    }));
  }
};

TEST_F(ArchiveChatViewTest, MessagesFollowTheRulesOfKindsRunsDaysQuotesAndSearch) {
  // One character over the cut of 80, so the quote must show 80 of them and an ellipsis.
  const std::string long_body(81, 'x');
  const struct {
    const char* what;
    std::vector<ArchiveMessage> messages;
    // Compared exactly: with "Me" as the user a message from "me" is someone else's. An empty name
    // owns the messages whose sender is empty.
    std::string current_user;
    // Spaces around it are dropped and case is ignored, so " hello " finds "Hello", "hello again"
    // and "HELLO". "BO" finds Bob by his name, since no body contains it.
    std::string query;
    // The margin tells an entry's place: 0 right under a day separator, 10px at the start of a
    // run, 2px inside one. Runs are judged on the full list: in the " hello " case message 3 keeps
    // 2px and a hidden avatar because message 2, which is not shown, is Ann's too.
    std::vector<std::string> expected;
  } cases[] = {
      {"one sender on one day",
       {msg(1, kDay + 10, "Ann"), msg(2, kDay + 20, "Ann")},
       "Me",
       "",
       {"day Tuesday 5 March 2024", "1 other 0 named avatar:visible", "2 other 2px avatar:hidden"}},
      {"one sender on two days",
       {msg(1, kDay + 10, "Ann"), msg(2, kDay + 86400, "Ann")},
       "Me",
       "",
       {"day Tuesday 5 March 2024", "1 other 0 named avatar:visible", "day Wednesday 6 March 2024",
        "2 other 0 named avatar:visible"}},
      {"undated messages draw no separator on either side",
       {msg(1, 0, "Ann"), msg(2, kDay, "Bob"), msg(3, 0, "Bob"), msg(4, kDay + 86400, "Bob")},
       "Me",
       "",
       {"1 other 10px named avatar:visible", "2 other 10px named avatar:visible", "3 other 2px avatar:hidden",
        "4 other 2px avatar:hidden"}},
      {"a system line breaks a run",
       {msg(1, kDay + 1, "Ann"), system_line(2, kDay + 2), msg(3, kDay + 3, "Ann")},
       "Me",
       "",
       {"day Tuesday 5 March 2024", "1 other 0 named avatar:visible", "2 system 10px",
        "3 other 10px named avatar:visible"}},
      {"own messages have no avatar slot",
       {msg(1, kDay + 1, "Me"), msg(2, kDay + 2, "Me"), msg(3, kDay + 3, "me")},
       "Me",
       "",
       {"day Tuesday 5 March 2024", "1 own 0", "2 own 2px", "3 other 10px named avatar:visible"}},
      {"a query hides separators and keeps runs by the full list",
       {msg(1, kDay + 1, "Ann", "Hello"), msg(2, kDay + 2, "Ann", "x"),
        msg(3, kDay + 3, "Ann", "hello again"), msg(4, kDay + 86400, "Bob", "HELLO")},
       "Me",
       " hello ",
       {"1 other 10px named avatar:visible", "3 other 2px avatar:hidden",
        "4 other 10px named avatar:visible"}},
      {"a query matches senders too",
       {msg(1, kDay, "Ann"), msg(2, kDay, "Bob")},
       "Me",
       "BO",
       {"2 other 10px named avatar:visible"}},
      {"an empty current user owns only unnamed messages",
       {msg(1, kDay + 1, ""), msg(2, kDay + 2, "Ann")},
       "",
       "",
       {"day Tuesday 5 March 2024", "1 own 0", "2 other 10px named avatar:visible"}},
      {"quotes: cut at 80, missing ids, repeated ids",
       {msg(1, kDay, "Ann", long_body), msg(5, kDay, "Bob", "first"), msg(5, kDay, "Bob", "second"),
        reply(2, "Me", 1), reply(3, "Me", 99), reply(4, "Cy", 5)},
       "Me",
       "",
       {"day Tuesday 5 March 2024", "1 other 0 named avatar:visible", "5 other 10px named avatar:visible",
        "5 other 2px avatar:hidden", "2 own 10px quote:Ann" + std::string(80, 'x') + "\u2026", "3 own 2px",
        "4 other 10px named avatar:visible quote:Bobsecond"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    archives::save_archive_chats(kTelegram, {chat_of(c.messages, c.current_user)});
    // A new view for each case, mounted after its chat is saved, so no query, window or earlier
    // archive carries over.
    TestDom dom(ArchiveChatView, props());
    opened(dom);
    if (!c.query.empty()) search(dom, c.query);
    EXPECT_EQ(entries(dom), c.expected);
  }
}

TEST_F(ArchiveChatViewTest, TheScreenNamesTheArchiveAndDrawsItsBubbles) {
  // No body, just a media label and a time label, to show that an empty body leaves no element
  // text between the two.
  ArchiveMessage photo = msg(1, kDay, "Me", "");
  photo.media_label = "photo.jpg";
  photo.time_label = "05 Mar 2024 00:00";
  archives::save_archive_chats(
      kTelegram, {chat_of({photo, system_line(2, kDay), msg(3, kDay, "Ann", "line one\nline two")})});
  TestDom dom(ArchiveChatView, props());
  opened(dom);
  // A message of several lines keeps them.
  const auto* body =
      find_in(dom.node(*dom.find_by_attribute("data-archive-message", "3")), "data-archive-body");
  ASSERT_TRUE(body);
  EXPECT_EQ(body->text_content(), "line one\nline two");
  // The text content holds the newline whatever the style; pre-wrap is what makes it show as a
  // line break.
  EXPECT_EQ(dom.style(body->id(), "white-space"), "pre-wrap");
  EXPECT_EQ(dom.text(*dom.find_by_id("archive-chat-banner")),
            "Read-only archive \u00b7 imported from Telegram");
  EXPECT_TRUE(dom.find_by_text("Trip"));
  EXPECT_EQ(dom.attribute(*dom.find_by_id("archive-search"), "placeholder"), "Search this archive\u2026");
  const auto own = dom.find_by_attribute("data-archive-message", "1");
  // The label and the time stand directly against each other.
  EXPECT_EQ(dom.text(*own), "\U0001F4CE photo.jpg05 Mar 2024 00:00") << "an empty body draws nothing";
  const auto system_bubble =
      element_children(dom.node(*dom.find_by_attribute("data-archive-message", "2"))).at(0);
  EXPECT_EQ(dom.style(system_bubble->id(), "font-style"), "italic");
  EXPECT_EQ(dom.style(system_bubble->id(), "max-width"), "100%");
}

TEST_F(ArchiveChatViewTest, ALongArchiveShowsAWindowThatGrowsAPageAtATimeNearItsEnd) {
  // 250 messages make two full pages of 100 and a last one of 50. They lie within a few minutes of
  // one day, so there is one separator. Every fifth body is "fifth", which gives 50 matches, the
  // last of them message 250.
  std::vector<ArchiveMessage> messages;
  for (std::uint32_t id = 1; id <= 250; ++id)
    messages.push_back(msg(id, kDay + id, id % 2 ? "Ann" : "Bob", id % 5 ? "plain" : "fifth"));
  archives::save_archive_chats(kTelegram, {chat_of(std::move(messages))});
  TestDom dom(ArchiveChatView, props());
  opened(dom);
  const auto shown = [&] {
    std::size_t count = 0;
    // Separators are left out of the count, since the window's limit is on messages.
    for (const std::string& entry : entries(dom)) count += !entry.starts_with("day ");
    return count;
  };
  // With these sizes the distance to the end is 10,000 - 800 - top, and the margin is 600 px, so a
  // top above 8,600 counts as near.
  const auto scroll = [&](double top) {
    dom.fire(*dom.find_by_id("archive-messages"), "scroll",
             veltra::ScrollData{.scroll_top = top, .scroll_height = 10'000, .client_height = 800}, false);
    dom.settle();
  };
  EXPECT_EQ(shown(), 100u) << "the first page";
  EXPECT_TRUE(dom.find_by_attribute("data-archive-message", "100"));
  EXPECT_FALSE(dom.find_by_attribute("data-archive-message", "101"));
  // 8,200 px are left below, far more than the margin.
  scroll(1000);
  EXPECT_EQ(shown(), 100u) << "far from the end";
  // 200 px are left, inside the margin, so a second page is added.
  scroll(9000);
  EXPECT_EQ(shown(), 200u);
  // 100 px are left, but the scroll has not moved away since the last page was added, so nothing
  // more comes.
  scroll(9100);
  EXPECT_EQ(shown(), 200u) << "one page for one approach to the end";
  // Going back to 7,200 px from the end makes the next scroll a new approach. The page it adds
  // holds just the 50 messages that remain.
  scroll(2000);
  scroll(9000);
  EXPECT_EQ(shown(), 250u);

  // A search shows its matches from their first page.
  search(dom, "fifth");
  EXPECT_EQ(shown(), 50u);
  EXPECT_TRUE(dom.find_by_attribute("data-archive-message", "250"));
}

// Keys typed faster than they are searched: each supersedes the one before,
// the view shows the last key's matches and none of an earlier one's, and
// nothing of the search is kept in the store.
TEST_F(ArchiveChatViewTest, KeysTypedQuicklyShowTheLastKeysMatchesAndKeepNothing) {
  // Messages 1000, 2000 and 3000 say "Hello there" and the other 2,997 "help wanted". The keys
  // "h", "he" and "hel" match both texts, so a result left over from an earlier key would show as
  // far too many entries.
  std::vector<ArchiveMessage> messages;
  for (std::uint32_t id = 1; id <= 3000; ++id)
    messages.push_back(msg(id, kDay + id, "Ann", id % 1000 == 0 ? "Hello there" : "help wanted"));
  archives::save_archive_chats(kTelegram, {chat_of(std::move(messages))});
  TestDom dom(ArchiveChatView, props());
  opened(dom);
  // Settled but not waited for, so a key can arrive while the search for the one before it is
  // still running.
  for (const char* key : {"h", "he", "hel", "hell"}) {
    dom.input(*dom.find_by_id("archive-search"), key);
    dom.settle();
  }
  search(dom, "hello");
  // Runs follow the full list: each match continues Ann's run before it.
  EXPECT_EQ(entries(dom),
            (std::vector<std::string>{"1000 other 2px avatar:hidden", "2000 other 2px avatar:hidden",
                                      "3000 other 2px avatar:hidden"}));
  // No message matches both "hello" and "help", so the view must replace its whole result.
  search(dom, "help");
  EXPECT_EQ(entries(dom).size(), 100u) << "the first page of 2,997 matches";
  // A blank query trims to an empty one, which brings back the full list along with its separator.
  search(dom, " ");
  EXPECT_EQ(entries(dom).size(), 101u) << "no query: the first page and its day";
  EXPECT_TRUE(app_client_store::keys_with_prefix("app.search.").empty());
}

TEST_F(ArchiveChatViewTest, AWriteOfTheListIsSeenWhileTheViewIsOpen) {
  archives::save_archive_chats(kTelegram, {chat_of({msg(1, kDay, "Ann", "Hello")})});
  TestDom dom(ArchiveChatView, props());
  opened(dom);
  // The query matches Ann's name. It is left in place over the write below, so the view holds
  // matches of an archive that has just been replaced.
  search(dom, "a");
  archives::save_archive_chats(kTelegram,
                               {chat_of({msg(1, kDay, "Ann", "Hello"), msg(7, kDay, "Bo", "new")})});
  // The query has to go before message 7 can show: neither "Bo" nor "new" contains "a". The
  // cleared search may settle before the reload ends, hence the separate wait for the message.
  search(dom, "");
  ASSERT_TRUE(veltra::testing::run_until([&] {
    dom.settle();
    return dom.find_by_attribute("data-archive-message", "7").has_value();
  }));
  EXPECT_EQ(entries(dom).size(), 3u);
}

TEST_F(ArchiveChatViewTest, AnArchiveUploadedWhileItsViewIsOpenIsFoundUnderItsCloudId) {
  const ArchiveChat trip = chat_of({msg(1, kDay, "Ann", "Hello"), msg(2, kDay, "Me", "Hi")});
  archives::save_archive_chats(kTelegram, {trip});
  TestDom dom(ArchiveChatView, props());
  opened(dom);
  ASSERT_TRUE(dom.find_by_attribute("data-archive-message", "2"));

  // What an upload does when it ends: the chat leaves the list for the index.
  stand_in().put_state("archives/cloud-9",
                       nlohmann::json::parse(archives::archive_chat_to_json(trip).value()));
  archives::CloudArchiveMeta meta;
  meta.id = "cloud-9";
  meta.source = "telegram";
  meta.display_name = "Trip";
  archives::save_cloud_archive_index(kTelegram, {meta});
  (*archive_cloud::ARCHIVE_UPLOADED_AS)["trip"] = "cloud-9";
  // This write comes last because it is what makes the open view load again. By then "trip" must
  // already resolve to "cloud-9" and that id must be in the index, or the view would find neither
  // a copy nor anything to fetch.
  archives::save_archive_entries(kTelegram, {});
  ASSERT_TRUE(veltra::testing::run_until([&] {
    dom.settle();
    // Message 2 can come just from the service now, as the device's list is empty, and one request
    // must be enough to bring it.
    return stand_in().requests("chat_api", "/v1/archives/cloud-9").size() == 1 &&
           dom.find_by_attribute("data-archive-message", "2").has_value();
  }));
  EXPECT_FALSE(dom.find_by_id("archive-chat-status"));
}

// A failed fetch is said with Try again, and tried again while the view is
// open: by itself after a wait, at once when Try again is pressed.
TEST_F(ArchiveChatViewTest, AFailedFetchIsSaidAndTriedAgainUntilTheArchiveLoads) {
  index_trip_in_the_cloud();
  const auto fetches = [] { return stand_in().requests("chat_api", "/v1/archives/trip").size(); };
  // Gives an empty string once the messages have replaced the status screen.
  const auto status = [](TestDom& dom) {
    auto shown = dom.find_by_id("archive-chat-status");
    return shown ? dom.text(*shown) : std::string();
  };
  // Each failure is held back, so what shows while it is on its way can be
  // read.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/archives/trip"},
                        {"status", 503},
                        {"delay_ms", 300},
                        {"count", 2}});
  // The fault has to be in place before this: the first load finds no local copy and starts the
  // fetch by itself.
  TestDom dom(ArchiveChatView, props());
  opened(dom);
  EXPECT_EQ(status(dom), "Loading archive from cloud\u2026");
  ASSERT_TRUE(veltra::testing::run_until([&] {
    dom.settle();
    return status(dom) == "Couldn't load this chat from the cloud.";
  }));
  ASSERT_TRUE(dom.find_by_id("archive-chat-retry"));
  EXPECT_EQ(dom.text(*dom.find_by_id("archive-chat-title")), "Trip") << "titled with the chat's name";
  // The wait before the next try is counted on the DOM's clock, which the test has not advanced
  // yet, so no second request may have gone out.
  EXPECT_EQ(fetches(), 1u);

  // The press erases the failure count before it fetches, so the view falls back to its loading
  // text at once and does not wait for the answer.
  dom.click(*dom.find_by_id("archive-chat-retry"));
  dom.settle();
  EXPECT_EQ(status(dom), "Loading archive from cloud\u2026") << "the press is seen at once";
  ASSERT_TRUE(veltra::testing::run_until([&] {
    dom.settle();
    return fetches() == 2 && status(dom) == "Couldn't load this chat from the cloud.";
  }));

  // The service has it again: the next try, on its own once the wait is
  // over, loads it.
  keep_trip_in_the_cloud();
  // Both faults are used up, so the next request succeeds. The press had erased the count, which
  // makes the second failure a first one again, with a wait of 2,000 ms and not 4,000: 1,900
  // leaves it waiting and 100 more ends it.
  dom.clock().advance(1'900);
  // The condition is never met, so this simply runs for 100 ms, giving a request sent too early
  // the time to be seen.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(fetches(), 2u) << "not before the wait";
  dom.clock().advance(100);
  ASSERT_TRUE(veltra::testing::run_until([&] {
    dom.settle();
    return dom.find_by_id("archive-messages").has_value();
  }));
  EXPECT_EQ(entries(dom).size(), 3u);
  EXPECT_EQ(fetches(), 3u);
  EXPECT_TRUE(archives::load_archive_chats(kTelegram).at(0).cloud_synced);
  // A missing entry is what the view reads as no failures.
  EXPECT_FALSE(archive_cloud::ARCHIVE_FETCH_FAILURES.peek().contains("trip"));
}

// Deleted from the cloud on another device: the view says so under the
// chat's name, tries nothing more on its own, and removes the row when asked.
TEST_F(ArchiveChatViewTest, AnArchiveTheCloudNoLongerHoldsIsSaidAndItsRowRemoved) {
  // An id of its own: other tests leave "trip" with the stand-in.
  archives::CloudArchiveMeta deleted;
  deleted.id = "deleted-trip";
  deleted.source = "telegram";
  deleted.display_name = "Trip";
  archives::save_cloud_archive_index(kTelegram, {deleted});
  // A second row, to show that removing one archive leaves the rest of the index alone.
  archives::CloudArchiveMeta other;
  other.id = "other";
  other.source = "telegram";
  other.display_name = "Other";
  archives::upsert_cloud_archive_index(kTelegram, other);
  const auto fetches = [] { return stand_in().requests("chat_api", "/v1/archives/deleted-trip").size(); };
  // A count and not a flag, so that going back twice would be noticed too.
  auto backs = std::make_shared<int>(0);
  ArchiveChatViewProps gone_props = props("deleted-trip");
  gone_props.on_back = [backs] { ++*backs; };
  TestDom dom(ArchiveChatView, gone_props);
  opened(dom);
  ASSERT_TRUE(veltra::testing::run_until([&] {
    dom.settle();
    return dom.find_by_id("archive-chat-remove").has_value();
  }));
  EXPECT_EQ(dom.text(*dom.find_by_id("archive-chat-status")),
            "This chat is no longer in Tavik's cloud \u2014 it was deleted, perhaps on another device.");
  EXPECT_EQ(dom.text(*dom.find_by_id("archive-chat-title")), "Trip");
  EXPECT_FALSE(dom.find_by_id("archive-chat-retry"));
  // Twice the longest retry wait of 30 s, so a retry that had been scheduled would be due by now.
  dom.clock().advance(60'000);
  veltra::testing::run_until_idle();
  EXPECT_EQ(fetches(), 1u) << "not tried again like an outage";

  dom.click(*dom.find_by_id("archive-chat-remove"));
  dom.settle();
  EXPECT_EQ(*backs, 1);
  const auto index = archives::load_cloud_archive_index(kTelegram);
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index.at(0).id, "other");
  // The mark goes with the row; the view would otherwise still take this id for a gone archive.
  EXPECT_FALSE(archive_cloud::ARCHIVES_GONE_FROM_CLOUD.peek().contains("deleted-trip"));
}

TEST(ArchiveFetchProgress, PercentOfTheSizeOrWhatCame) {
  constexpr std::uint64_t kMiB = 1 << 20;
  const struct {
    archive_cloud::FetchProgress progress;
    const char* text;
  } cases[] = {
      {{.have = 0, .total = 49 * kMiB}, "0% of 49.0 MB"},
      {{.have = 21 * kMiB, .total = 49 * kMiB}, "42% of 49.0 MB"},
      {{.have = 60 * kMiB, .total = 49 * kMiB}, "100% of 49.0 MB"},
      {{.have = 3 * kMiB / 2, .total = 0}, "1.5 MB received"},
  };
  // The percentage is cut, not rounded: 21 * 100 / 49 is 42.86 and shows as 42. 60 of 49 gives 122
  // and is held at 100. A total of 0 means the size is unknown, so 1.5 MiB is shown as an amount.
  for (const auto& c : cases) EXPECT_EQ(fetch_progress_text(c.progress), c.text);
}

TEST(ArchiveFetchRetry, WaitsDoubleFromTwoSecondsUpToThirty) {
  EXPECT_EQ(archive_cloud::fetch_retry_delay_ms(1), 2'000);
  EXPECT_EQ(archive_cloud::fetch_retry_delay_ms(2), 4'000);
  EXPECT_EQ(archive_cloud::fetch_retry_delay_ms(4), 16'000);
  // Doubling again would give 32,000, which is where the cap of 30,000 first takes hold.
  EXPECT_EQ(archive_cloud::fetch_retry_delay_ms(5), 30'000);
  // A huge count must still give the cap, without the doubling overflowing.
  EXPECT_EQ(archive_cloud::fetch_retry_delay_ms(4'000'000'000u), 30'000);
}

// Each way a saved copy goes bad is named; a device-only archive offers
// Delete, which removes what is left of it and goes back.
TEST_F(ArchiveChatViewTest, ADamagedSavedCopyIsSaidAndADeviceOnlyOneCanBeDeleted) {
  // Beside the body folder and not in it. The link case puts an intact body here, and the check
  // after the loop looks for it.
  const auto outside = bodies_.path().parent_path() / "outside.body";
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path& body)> damage;
    // Without a stamp the damage has to be noticed from the body itself.
    bool stamped = true;  // an entry of this version; else one written before the stamp was kept
  } cases[] = {
      {"truncated",
       [](const auto& body) { std::filesystem::resize_file(body, std::filesystem::file_size(body) - 3); }},
      {"zeroed",
       [](const auto& body) {
         // Taken before the stream opens, since opening truncates the file. Writing back as many
         // zero bytes keeps the length right, so length alone cannot reveal the damage.
         const auto size = std::filesystem::file_size(body);
         std::ofstream(body, std::ios::binary | std::ios::trunc) << std::string(size, '\0');
       }},
      {"deleted", [](const auto& body) { std::filesystem::remove(body); }},
      {"a link outside the folder",
       [&](const auto& body) {
         // The copy is made before the body is removed, so the link leads to intact content and
         // the entry is refused for being a link, not for what it reads.
         std::filesystem::copy_file(body, outside, std::filesystem::copy_options::overwrite_existing);
         std::filesystem::remove(body);
         std::filesystem::create_symlink(outside, body);
       }},
      {"a folder in its place",
       [](const auto& body) {
         std::filesystem::remove(body);
         std::filesystem::create_directory(body);
       }},
      {"zeroed, unstamped",
       [](const auto& body) {
         const auto size = std::filesystem::file_size(body);
         std::ofstream(body, std::ios::binary | std::ios::trunc) << std::string(size, '\0');
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto entry = archives::store_archive_body(
                     bodies_.path(), chat_of({msg(1, kDay, "Ann", "Hello"), msg(2, kDay, "Me", "Hi")}))
                     .value();
    // Makes sure that a stamp is there to begin with, so the reset below really produces a
    // different kind of entry.
    ASSERT_TRUE(entry.body_stamp);
    if (!c.stamped) entry.body_stamp.reset();
    archives::save_archive_entries(kTelegram, {entry});
    // After the entry is saved and before the view is mounted, so the list still names a body that
    // no longer matches it.
    c.damage(bodies_.path() / entry.body_file);
    bool back = false;
    auto p = props();
    p.on_back = veltra::Callback<>([&back] { back = true; });
    TestDom dom(ArchiveChatView, p);
    opened(dom);
    EXPECT_EQ(dom.text(*dom.find_by_id("archive-chat-status")), "This chat's saved copy is damaged.");
    // The button needs a synced entry or a row in the index, and this chat has neither.
    EXPECT_FALSE(dom.find_by_id("archive-chat-refetch")) << "it was never uploaded";
    ASSERT_TRUE(dom.find_by_id("archive-chat-delete"));
    dom.click(*dom.find_by_id("archive-chat-delete"));
    EXPECT_TRUE(back);
    EXPECT_TRUE(archives::load_archive_entries(kTelegram).empty());
    std::error_code ec;
    // Clears what a case may have left at this path, be it a file, a link or a folder. remove_all
    // deletes a link itself and not its target, and with an error code a missing path does not
    // throw.
    std::filesystem::remove_all(bodies_.path() / entry.body_file, ec);
  }
  EXPECT_TRUE(std::filesystem::exists(outside)) << "a link is never followed, nor what it names removed";
}

// A copy fetched from the cloud that went bad is loaded again from there.
TEST_F(ArchiveChatViewTest, ADamagedCopyOfACloudArchiveIsLoadedAgainFromTheCloud) {
  keep_trip_in_the_cloud();
  auto entry = archives::store_archive_body(bodies_.path(),
                                            chat_of({msg(1, kDay, "Ann", "Hello"), msg(2, kDay, "Me", "Hi")}))
                   .value();
  // This mark alone makes the view offer the cloud: no index row is written here.
  entry.cloud_synced = true;
  archives::save_archive_entries(kTelegram, {entry});
  std::filesystem::resize_file(bodies_.path() / entry.body_file, 5);
  TestDom dom(ArchiveChatView, props());
  opened(dom);
  EXPECT_EQ(dom.text(*dom.find_by_id("archive-chat-status")), "This chat's saved copy is damaged.");
  EXPECT_FALSE(dom.find_by_id("archive-chat-delete"));
  ASSERT_TRUE(dom.find_by_id("archive-chat-refetch"));
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/archives/trip"},
                        {"action", "delay"},
                        {"delay_ms", 300},
                        {"count", 1}});  // so "Loading…" can be read
  // The press remembers which damaged copy is being replaced and starts the fetch. While that same
  // copy is still the loaded one, the view shows the loading text in place of the damage notice.
  dom.click(*dom.find_by_id("archive-chat-refetch"));
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("archive-chat-status")), "Loading archive from cloud\u2026");
  ASSERT_TRUE(veltra::testing::run_until([&] {
    dom.settle();
    return dom.find_by_id("archive-messages").has_value();
  }));
  EXPECT_EQ(entries(dom).size(), 3u);
  EXPECT_EQ(bodies_.files(), 1u) << "the damaged body went with its entry";
}

// An archive stored before bodies were stamped still opens.
TEST_F(ArchiveChatViewTest, AnArchiveWithoutAStampStillOpens) {
  auto entry = archives::store_archive_body(bodies_.path(),
                                            chat_of({msg(1, kDay, "Ann", "Hello"), msg(2, kDay, "Me", "Hi")}))
                   .value();
  entry.body_stamp.reset();
  archives::save_archive_entries(kTelegram, {entry});
  // Read back from the store, to be sure that saving did not add a stamp.
  ASSERT_FALSE(archives::load_archive_entries(kTelegram).at(0).body_stamp);
  TestDom dom(ArchiveChatView, props());
  opened(dom);
  ASSERT_TRUE(dom.find_by_id("archive-messages"));
  EXPECT_EQ(entries(dom).size(), 3u);
}

// Back while a cloud archive loads, and open it again: the first fetch
// goes on, stores the archive under its entry, and the second opening reads
// that copy; no second request, no body file besides the one stored.
TEST_F(ArchiveChatViewTest, AViewClosedWhileItsArchiveLoadsLeavesTheFetchToStoreIt) {
  // Both are needed: the index row makes the view ask for the archive, and the service's copy is
  // what answers.
  index_trip_in_the_cloud();
  keep_trip_in_the_cloud();
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/archives/trip"},
                        {"action", "delay"},
                        {"delay_ms", 300},
                        {"count", 1}});
  const auto fetches = [] { return stand_in().requests("chat_api", "/v1/archives/trip").size(); };
  {
    // Lives just in this block, so the view is gone while the answer is still held back for 300
    // ms.
    TestDom dom(ArchiveChatView, props());
    ASSERT_TRUE(veltra::testing::run_until([&] {
      dom.settle();
      return fetches() == 1;
    }));
    EXPECT_EQ(dom.text(*dom.find_by_id("archive-chat-status")), "Loading archive from cloud\u2026");
  }
  // A new view knows nothing of the first one's request and asks again; it has to join the running
  // fetch or find the stored copy, and the request count below stays at 1 either way.
  TestDom dom(ArchiveChatView, props());
  ASSERT_TRUE(veltra::testing::run_until([&] {
    dom.settle();
    return dom.find_by_id("archive-messages").has_value();
  }));
  EXPECT_EQ(entries(dom).size(), 3u);
  EXPECT_EQ(fetches(), 1u);
  EXPECT_EQ(bodies_.files(), 1u);
  EXPECT_TRUE(archives::load_archive_chats(kTelegram).at(0).cloud_synced);
}

TEST_F(ArchiveChatViewTest, AnUnknownIdIsNotFound) {
  // In neither the list nor the index, so the view has no reason to ask the service.
  TestDom dom(ArchiveChatView, props("gone"));
  opened(dom);
  EXPECT_EQ(dom.text(*dom.find_by_id("archive-chat-status")), "Archive not found.");
  // Leaves 50 ms for a request that must not come, before the check that none did.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/archives/gone").empty());
}

}  // namespace
}  // namespace tavik::archive_views
