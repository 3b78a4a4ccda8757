#include "src/ui/chat_list/chat_list_screen/global_search.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/ui/chat_list/chat_list_screen/chat_list.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_list {
namespace {

using nlohmann::json;
using veltra::testing::TestDom;

// Serves as the first page's `next_cursor` and as the key the second page is seeded under, so the
// second page comes back only if the client returns the cursor unchanged.
const std::string kCursor =
    "2.0123456789abcdef.0123456789abcdef.0123456789abcdef.0123456789abcdef.0123456789abcdef";

// Only the message id and the body vary. Two hits with the same id therefore stand for one
// message, which the paging test uses to check merging.
json hit(std::int64_t message_id, std::string body) {
  return {{"group_id", "g1"},
          {"group_name", "Team"},
          {"searchability_revision", 3},
          {"channel_id", "c1"},
          {"channel_name", "general"},
          {"message_id", message_id},
          {"author_tavikaccountid", "tavikaccountid9"},
          {"author_username", "nine"},
          {"author_display_name", "Nine"},
          {"author_avatar_url", ""},
          {"body", std::move(body)},
          {"kind", "text"},
          {"ts_ms", 1700000000000}};
}

// Collects the open requests of the mounted list. The callback holds `this`, so a DOM must not
// outlive the fixture; each test keeps its DOM local.
class GlobalSearchRunner : public api::StandInTest {
 protected:
  TestDom mount() {
    ChatListProps p;
    p.open_message = [this](OpenMessageRequest r) { opened_.push_back(r); };
    return TestDom(ChatList, p);
  }
  static void type(TestDom& dom, std::string text) {
    dom.input(*dom.find_by_id("chat-list-search"), std::move(text));
  }
  // Needs text in the box first, because the scope tabs are not on screen while it is empty.
  static void go_global(TestDom& dom) { dom.click(*dom.find_by_id("message-search-scope-1")); }
  // The log holds requests as they arrive, even while their replies are still delayed, so its size
  // tells how many searches were sent.
  static json searches() { return stand_in().requests("chat_api", "/v1/messages/search"); }
  // Waits for the stand-in's answer to reach the screen.
  static bool answered(TestDom& dom, std::function<bool()> done) {
    // Settles before each look, since a reply changes the signals first and the screen only after
    // a render.
    const bool ok = veltra::testing::run_until([&] {
      dom.settle();
      return done();
    });
    // Runs once more, also after a timeout, so the caller's checks see a settled screen.
    dom.settle();
    return ok;
  }
  // Pages are keyed by the cursor that asks for them; the empty key is the first page.
  static void seed(json pages) { stand_in().put_state("search", {{"pages", std::move(pages)}}); }

  std::vector<OpenMessageRequest> opened_;
};

TEST_F(GlobalSearchRunner, OneRequestForTheTextAfterThePauseThenPaging) {
  // The second page repeats message 1, so three hits received must end as two rows. Its null
  // cursor marks the end of the results.
  seed({{"", {{"hits", {hit(1, "first hello")}}, {"next_cursor", kCursor}}},
        {kCursor, {{"hits", {hit(1, "first hello"), hit(2, "second hello")}}, {"next_cursor", nullptr}}}});
  TestDom dom = mount();
  type(dom, "he");
  go_global(dom);
  // Four times the pause, so a missing request is due to the text's length and not to the timing.
  dom.advance(1000);
  EXPECT_TRUE(dom.find_by_text("Type at least 3 characters to search messages."));
  EXPECT_TRUE(searches().empty()) << "two characters send nothing";

  type(dom, "hel");
  // The waiting text shows as soon as the search text is long enough, before any request is sent.
  EXPECT_TRUE(dom.find_by_text("Searching\u2026"));
  dom.advance(200);
  type(dom, "hell");
  // This is 449 ms after "hel" but only 249 ms after "hell". A pause that did not restart would
  // have sent "hel" by now.
  dom.advance(249);
  // Lets pending work finish first, otherwise an empty log would prove nothing.
  veltra::testing::run_until_idle();
  EXPECT_TRUE(searches().empty()) << "the pause starts again with each change";
  dom.advance(1);
  ASSERT_TRUE(answered(dom, [&] { return dom.find_by_text("first hello").has_value(); }));
  ASSERT_EQ(searches().size(), 1u);
  EXPECT_EQ(searches()[0].at("query"), "q=hell");
  EXPECT_EQ(dom.text(*dom.find_by_id("message-search-more")), "Load more messages");

  // The clock is not advanced here: paging sends its request without the pause.
  dom.click(*dom.find_by_id("message-search-more"));
  ASSERT_TRUE(answered(dom, [&] { return dom.find_by_text("second hello").has_value(); }));
  EXPECT_EQ(dom.find_all_by_attribute("class", "message-search-hit").size(), 2u)
      << "a repeated hit is added once";
  // With no cursor left the button stays, but its label changes and a click would fetch a first
  // page again.
  EXPECT_EQ(dom.text(*dom.find_by_id("message-search-more")), "Check for new messages");

  dom.click(*dom.find_by_text("second hello"));
  ASSERT_EQ(opened_.size(), 1u);
  // The click hands on channel id, channel name, group id and name, and the message id, all taken
  // from the hit itself.
  EXPECT_EQ(opened_[0], (OpenMessageRequest{"c1", "general", std::pair{"g1", "Team"}, 2}));
}

// There is no check on the screen at the end, as the screen is gone. The test passes if the late
// reply arrives without touching state that went away with the DOM.
TEST_F(GlobalSearchRunner, ANextPageThatOutlivesTheScreenIsDropped) {
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/messages/search"},
                        {"action", "delay"},
                        {"delay_ms", 200},
                        {"count", 2}});
  seed({{"", {{"hits", {hit(1, "first hello")}}, {"next_cursor", kCursor}}}});
  {
    // The inner scope destroys the DOM right after the click, while the second request is still on
    // its way. The delay covers both requests, hence a count of 2.
    TestDom dom = mount();
    type(dom, "hello");
    go_global(dom);
    dom.advance(250);
    ASSERT_TRUE(answered(dom, [&] { return dom.find_by_text("first hello").has_value(); }));
    dom.click(*dom.find_by_id("message-search-more"));
  }
  ASSERT_TRUE(veltra::testing::run_until([] { return searches().size() == 2; }));
  // A condition that never holds just lets 400 ms pass, twice the reply's delay, so the reply
  // lands while the test is still running.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(400));
}

TEST_F(GlobalSearchRunner, FailuresShowTheirTextAndTheButtonStartsOver) {
  // The fault is used up by one request, so the retry below gets the seeded page.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"path", "/v1/messages/search"}, {"status", 500}, {"count", 1}});
  seed({{"", {{"hits", {hit(1, "first hello")}}, {"next_cursor", kCursor}}}});
  TestDom dom = mount();
  type(dom, "hello");
  go_global(dom);
  dom.advance(250);
  ASSERT_TRUE(answered(dom, [&] { return dom.find_by_id("message-search-error").has_value(); }));
  EXPECT_EQ(dom.text(*dom.find_by_id("message-search-error")), "Message search is temporarily unavailable.");
  // A failed first page leaves no cursor, so the button offers a fresh start and not a next page.
  EXPECT_EQ(dom.text(*dom.find_by_id("message-search-more")), "Check for new messages");

  dom.click(*dom.find_by_id("message-search-more"));
  ASSERT_TRUE(answered(dom, [&] { return dom.find_by_text("first hello").has_value(); }));
  EXPECT_FALSE(dom.find_by_id("message-search-error"));

  // Armed again after a good first page, so this time the failure hits a request that carries a
  // cursor and gives a different message.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"path", "/v1/messages/search"}, {"status", 500}, {"count", 1}});
  dom.click(*dom.find_by_id("message-search-more"));
  ASSERT_TRUE(answered(dom, [&] { return dom.find_by_id("message-search-error").has_value(); }));
  EXPECT_EQ(dom.text(*dom.find_by_id("message-search-error")), "Could not load more messages. Try again.");
  EXPECT_TRUE(dom.find_by_text("first hello")) << "the hits stay";
  EXPECT_EQ(dom.text(*dom.find_by_id("message-search-more")), "Load more messages")
      << "and so does the cursor";
}

TEST_F(GlobalSearchRunner, AScopeSwitchDuringLoadingDropsTheReply) {
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/messages/search"},
                        {"action", "delay"},
                        {"delay_ms", 300},
                        {"count", 1}});
  seed({{"", {{"hits", {hit(1, "first hello")}}}}});
  TestDom dom = mount();
  type(dom, "hello");
  go_global(dom);
  dom.advance(250);
  // Waits until the service has the request, so the switch below really happens while a reply is
  // due.
  ASSERT_TRUE(veltra::testing::run_until([] { return searches().size() == 1; }));
  dom.click(*dom.find_by_id("message-search-scope-0"));
  dom.click(*dom.find_by_id("message-search-scope-1"));  // back, but a new generation
  // Twice the reply's delay. Text and scope are the same as at the start by now, so only the
  // generation can tell the old reply from a wanted one.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(600));
  dom.settle();
  EXPECT_FALSE(dom.find_by_text("first hello")) << "the old reply is dropped";
  // Real time does not move the pause timer, so the second search is still waiting after those 600
  // ms.
  EXPECT_TRUE(dom.find_by_text("Searching\u2026")) << "the new search waits for its own pause";
  dom.advance(250);
  ASSERT_TRUE(answered(dom, [&] { return dom.find_by_text("first hello").has_value(); }));
  // One request whose reply was dropped and one for the new generation.
  EXPECT_EQ(searches().size(), 2u);
}

TEST_F(GlobalSearchRunner, LawEnforcementModeMakesTheBoxReadOnlyAndSendsNothing) {
  // Set before mounting, so the first render already sees the mode.
  le_mode::LE_SESSION_ACTIVE.set(true);
  TestDom dom = mount();
  const auto box = *dom.find_by_id("chat-list-search");
  EXPECT_EQ(dom.attribute(box, "readonly"), "true");
  EXPECT_EQ(dom.attribute(box, "placeholder"), "Read-only \u2014 Law Enforcement inspection mode");
  // The test DOM delivers the input event in spite of the attribute, so this checks that the
  // handler itself ignores it.
  type(dom, "hello");
  dom.advance(1000);
  veltra::testing::run_until_idle();
  EXPECT_FALSE(dom.find_by_id("message-search-scope-1")) << "typing is ignored";
  EXPECT_TRUE(searches().empty());
  // The flag is a global that outlives this DOM, so it is switched off again for the tests that
  // follow.
  le_mode::LE_SESSION_ACTIVE.set(false);
}

TEST_F(GlobalSearchRunner, BoxFilterMenuChipAndScopes) {
  TestDom dom = mount();
  // Looked up at each use, so a check reads the box as it is after the latest render.
  const auto box = [&] { return *dom.find_by_id("chat-list-search"); };
  EXPECT_EQ(dom.attribute(box(), "placeholder"), "Search");
  EXPECT_EQ(dom.attribute(box(), "maxlength"), "100");
  dom.click(*dom.find_by_id("filter-button"));
  dom.click(*dom.find_by_id("filter-item-3"));
  EXPECT_EQ(dom.attribute(box(), "placeholder"), "Type a username (no @)\u2026");
  EXPECT_TRUE(dom.find_by_text("Reply to specific user"));
  dom.click(*dom.find_by_id("filter-button"));
  // The picked item is highlighted only while the filter has no name yet; after "ann" is typed
  // below, the same item is transparent.
  EXPECT_EQ(dom.style(*dom.find_by_id("filter-item-3"), "background"), "var(--tc-input-bg)");
  dom.click(*dom.find_by_id("filter-menu-backdrop"));
  type(dom, "ann");
  EXPECT_FALSE(dom.find_by_id("message-search-scopes")) << "a filter's name is no search text";
  dom.click(*dom.find_by_id("filter-button"));
  EXPECT_EQ(dom.style(*dom.find_by_id("filter-item-3"), "background"), "transparent") << "highlight is exact";
  dom.click(*dom.find_by_id("filter-item-1"));
  EXPECT_EQ(dom.attribute(box(), "placeholder"), "Type a username\u2026");
  dom.click(*dom.find_by_id("filter-chip-clear"));
  EXPECT_FALSE(dom.find_by_id("filter-chip"));

  dom.click(*dom.find_by_id("filter-button"));
  dom.click(*dom.find_by_id("filter-item-2"));
  // With no filter the box types into the search.
  dom.click(*dom.find_by_id("filter-chip-clear"));
  // Three spaces are text to the tabs but nothing to the results, which is why one shows without
  // the other.
  type(dom, "   ");
  EXPECT_TRUE(dom.find_by_id("message-search-scopes")) << "the tabs test the text as typed";
  EXPECT_FALSE(dom.find_by_id("message-search-own")) << "the results test it trimmed";
  dom.click(*dom.find_by_id("filter-button"));
  dom.click(*dom.find_by_id("filter-item-1"));
  // The blank text is still in the box under the new filter, so the tabs are there to click.
  go_global(dom);
  EXPECT_FALSE(dom.find_by_id("filter-chip")) << "Global clears the user filter";
  dom.click(*dom.find_by_id("message-search-scope-0"));
  EXPECT_FALSE(dom.find_by_id("filter-chip")) << "for good";
  dom.click(*dom.find_by_id("search-clear"));
  EXPECT_EQ(dom.property(box(), "value").value_or(""), "");
  EXPECT_FALSE(dom.find_by_id("message-search-scopes"));
}

TEST_F(GlobalSearchRunner, YourChatsSearchesTheCachedMessagesOfDirectChatsAndGroupChannels) {
  const std::string dm = "app-dm:tavikaccountid7-tavikaccountid9";
  inbound_dm_records::ReceivedDmRecord r;
  r.set_chat_id(dm);
  r.set_title("Nine");
  r.set_last_body("hi");
  r.set_last_seen_ts(1'700'000'000);
  // The stores and caches are filled before the mount, so the first search already finds
  // everything.
  inbound_dm_records::RECEIVED_DM_CHANNELS.set({r});
  wire::UserGroupRecord g;
  g.set_id("g1");
  g.set_name("Garden");
  groups_api::USER_GROUPS.set({g});
  GroupChannelsCacheMap channels;
  wire::ChannelRecord lobby;
  lobby.set_channel_uuid("ch1");
  lobby.set_name("welcome-lobby");
  *(*channels.mutable_entries())["g1"].add_entries() = lobby;
  GROUP_CHANNELS_CACHE.set(channels);
  // Sets no server id, so the hit falls back on the local id, which is the 3 expected in the
  // opened message.
  auto message = [](std::uint32_t id, std::string text) {
    wire::ChatMessage m;
    m.set_id(id);
    m.set_text(std::move(text));
    m.set_sent_at_ts(1'700'000'000);
    return m;
  };
  chat_local::save_chat_messages_local(dm, {message(1, "Roses are red"), message(2, "")});
  chat_local::save_chat_messages_local("ch1", {message(3, "ROSES everywhere"), message(4, "tulips")});
  TestDom dom = mount();
  // Spaces around the text and its case must not matter: this finds both "Roses are red" and
  // "ROSES everywhere".
  type(dom, " rOSes ");
  EXPECT_TRUE(dom.find_by_text("Garden  #Welcome Lobby"));
  EXPECT_TRUE(dom.find_by_text("Nine"));
  EXPECT_FALSE(dom.find_by_text("tulips"));
  EXPECT_TRUE(dom.find_all_by_attribute("class", "chat-row").empty()) << "a search hides the chat rows";
  dom.click(*dom.find_by_text("ROSES everywhere"));
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], (OpenMessageRequest{"ch1", "Welcome Lobby", std::pair{"g1", "Garden"}, 3}));
  type(dom, "zzz");
  EXPECT_TRUE(dom.find_by_text("No messages found."));
}

}  // namespace
}  // namespace tavik::chat_list
