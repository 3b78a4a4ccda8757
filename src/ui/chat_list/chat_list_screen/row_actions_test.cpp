#include "src/ui/chat_list/chat_list_screen/row_actions.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/ui/chat_list/chat_list_screen/chat_list.h"
#include "src/ui/chat_list/chat_list_stores/archived_chats.h"
#include "src/ui/chat_list/chat_list_stores/pin_stores.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/moderation/testing/moderation_fixture.h"
#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/test_dom.h"
#include "wire/proto/moderation_records.pb.h"

namespace tavik::chat_list {
namespace {

using nlohmann::json;
using veltra::testing::TestDom;

ChatListEntry entry(std::string id, std::string title, bool is_group = false) {
  ChatListEntry e;
  // Compared before the move on the next line, which would leave `id` without its value.
  e.pinned_by_default = id == kSelfNotesEntryId;
  e.id = std::move(id);
  e.title = std::move(title);
  e.is_group = is_group;
  return e;
}

// Each title is the id behind "T-", so "a" becomes "T-a". Only "self" comes out pinned by default;
// the other ids need an override to count as pinned.
std::vector<ChatListEntry> entries(std::initializer_list<const char*> ids) {
  std::vector<ChatListEntry> out;
  for (const char* id : ids) out.push_back(entry(id, std::string("T-") + id));
  return out;
}

class RowActions : public api::ModerationTest {
 protected:
  static std::vector<json> flag_bodies(const std::string& chat) {
    std::vector<json> out;
    for (const json& r : stand_in().requests("chat_api", "/v1/me/chat-view/" + chat)) {
      out.push_back(json::parse(r.at("body_text").get<std::string>()));
    }
    return out;
  }
  // Counts the posts for all chats together by path prefix, so a post for an unexpected chat shows
  // up in the total as well.
  static std::size_t flag_posts() {
    std::size_t n = 0;
    for (const json& r : stand_in().requests("chat_api")) {
      if (r.at("path").get<std::string>().starts_with("/v1/me/chat-view/")) ++n;
    }
    return n;
  }
  // Replaces the whole override map and leaves PINNED_ORDER alone: chats pinned this way count as
  // pinned but have no place in the stored order.
  static void pin(std::initializer_list<const char*> ids) {
    PinOverrides o;
    for (const char* id : ids) o[id] = true;
    PIN_OVERRIDES.set(o);
  }
};

TEST_F(RowActions, TheCapCountsPinnedChatsButSelfAndArchivedOnes) {
  const auto rows = entries({"a", "b", "c", "d", "e", "f", "self"});
  pin({"a", "b", "c", "d"});
  // Five ids but a count of 4: "self" is pinned without an override and belongs to the ids, while
  // the count that is held against the cap leaves it out.
  EXPECT_EQ(pin_inputs(rows, {}), (PinInputs{4, {"a", "b", "c", "d", "self"}}));
  // The caller supplies the count. 4 is below the cap of 5, so "e" is stored; with 5 the next call
  // for "f" is refused.
  EXPECT_EQ(toggle_pin("e", false, false, 4), PinOutcome::Pinned) << "a fifth pins";
  EXPECT_EQ(pin_inputs(rows, {}).pinned_count, 5u);
  EXPECT_EQ(toggle_pin("f", false, false, 5), PinOutcome::LimitReached) << "a sixth is refused";
  EXPECT_FALSE(PIN_OVERRIDES.peek().contains("f"));
  // Only "e" went through toggle_pin. The four pins seeded by pin() never reached the order, and
  // the refused "f" left no trace in it either.
  EXPECT_EQ(load_pinned_order(), (std::vector<std::string>{"e"}));
  EXPECT_EQ(pin_inputs(rows, {"a"}), (PinInputs{4, {"b", "c", "d", "e", "self"}})) << "archived: not counted";

  // The count of 0 would leave room under the cap, so it is the archived flag alone that stops
  // both calls, for the pinned "a" as for the unpinned "z".
  EXPECT_EQ(toggle_pin("a", false, true, 0), PinOutcome::Unchanged) << "archived: nothing happens";
  EXPECT_EQ(toggle_pin("z", false, true, 0), PinOutcome::Unchanged);
  EXPECT_TRUE(PIN_OVERRIDES.peek().at("a"));
  // The cap limits new pins only. Were it tested before the unpin, a user with five pins could
  // never get below it.
  EXPECT_EQ(toggle_pin("a", false, false, 5), PinOutcome::Unpinned) << "unpin works at the cap";
  EXPECT_FALSE(load_pin_overrides().at("a"));
  // The requests are recorded some time after toggle_pin returns, so the test waits for both
  // before it reads the bodies. The check that "f" sent nothing comes after that wait.
  ASSERT_TRUE(veltra::testing::run_until(
      [] { return flag_bodies("a").size() == 1 && flag_bodies("e").size() == 1; }));
  EXPECT_EQ(flag_bodies("e")[0], (json{{"pinned", true}}));
  EXPECT_EQ(flag_bodies("a")[0], (json{{"pinned", false}}));
  EXPECT_TRUE(flag_bodies("f").empty());
}

TEST_F(RowActions, UnpinningSelfDropsItFromTheOrderButItStaysPinned) {
  PINNED_ORDER.set({"self", "a"});
  // The override is stored as false and the order loses "self", yet is_chat_pinned still says true
  // because of the default passed to it. For this row the outcome Unpinned therefore does not mean
  // that it stops being pinned.
  EXPECT_EQ(toggle_pin("self", true, false, 0), PinOutcome::Unpinned);
  EXPECT_FALSE(load_pin_overrides().at("self"));
  EXPECT_EQ(load_pinned_order(), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(is_chat_pinned("self", true)) << "so the header keeps offering Unpin and the moves";
  ASSERT_TRUE(veltra::testing::run_until([] { return flag_bodies("self").size() == 1; }));
}

TEST_F(RowActions, MovesCompleteTheOrderFirstAndAlwaysSave) {
  // Each row gives the stored order, the pinned ids, the chat, the direction and the order
  // expected afterwards. In the last row the empty order is first completed to self, b; only then
  // does moving b up give b, self. Moving before completing would find no b to swap.
  const struct {
    std::vector<std::string> stored;
    std::vector<std::string> pinned_ids;
    const char* chat;
    bool up;
    std::vector<std::string> saved;
  } cases[] = {
      {{"a", "b"}, {"a", "b", "self"}, "a", true, {"a", "b", "self"}},  // the top: only completed
      {{"a", "b"}, {"a", "b"}, "a", false, {"b", "a"}},                 //
      {{"a", "b"}, {"a", "b", "c"}, "c", false, {"a", "b", "c"}},       // the end stays
      {{"a"}, {"a"}, "x", false, {"a", "x"}},                           // missing: appended
      {{"a"}, {"a"}, "x", true, {"x", "a"}},                            // missing: in front
      {{}, {"self", "b"}, "b", true, {"b", "self"}},
  };
  for (const auto& c : cases) {
    // A fresh account for each case keeps the order saved by one case from becoming the start of
    // the next.
    app_client_store::testing::start_fresh_account();
    PINNED_ORDER.set(c.stored);
    move_pinned(c.chat, c.pinned_ids, c.up);
    EXPECT_EQ(load_pinned_order(), c.saved) << c.chat << (c.up ? " up" : " down");
  }
  EXPECT_TRUE(stand_in().requests("chat_api").empty()) << "moves tell the service nothing";
}

TEST_F(RowActions, ArchivingAPinnedChatSendsArchivedAndUnpinnedOnceEach) {
  pin({"a"});
  PINNED_ORDER.set({"a"});
  // The set passed in is the base of the change: "b" comes from the caller, not from the store,
  // and the whole result is what gets saved.
  EXPECT_EQ(toggle_archive("a", {"b"}), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(reload_archived_chats(), (std::set<std::string>{"a", "b"}));
  // Nothing here calls toggle_pin. Saving the archive set is what takes "a" out of the order, and
  // it is also the source of the second request.
  EXPECT_TRUE(load_pinned_order().empty());
  ASSERT_TRUE(veltra::testing::run_until([] { return flag_bodies("a").size() == 2; }));
  // Waiting for two requests would end before a surplus third one arrived. Running until idle
  // gives it time to be recorded, so the size check below can catch it.
  veltra::testing::run_until_idle();
  std::vector<json> bodies = flag_bodies("a");
  ASSERT_EQ(bodies.size(), 2u);
  // The two requests may be recorded in either order, so they are sorted before the comparison;
  // "archived" sorts ahead of "pinned".
  std::ranges::sort(bodies);
  EXPECT_EQ(bodies, (std::vector<json>{{{"archived", true}}, {{"pinned", false}}}));
  // Taking the chat out of the archive sends one flag only. The pin is not restored, so the third
  // body holds "archived" and nothing about "pinned".
  EXPECT_EQ(toggle_archive("a", {"a", "b"}), (std::set<std::string>{"b"}));
  ASSERT_TRUE(veltra::testing::run_until([] { return flag_bodies("a").size() == 3; }));
  EXPECT_EQ(flag_bodies("a")[2], (json{{"archived", false}}));
}

TEST_F(RowActions, ReportsAGroupAsAGroupAndADirectChatByItsNewestIncomingMessage) {
  const std::string dm = "app-dm:tavikaccountid7-tavikaccountid9";
  const ChatListEntry direct = entry(dm, "Nine");
  const std::string no_id = "Couldn\u2019t submit report";

  // No account number is known for the peer yet, so the call ends in a notice instead of a
  // request.
  report_chat(direct);
  EXPECT_EQ(ui_flags::REPORT_RESULT.peek(),
            (ui_flags::ReportResult{
                no_id, "We couldn\u2019t identify this account yet. Reopen the chat and try again."}));

  chat_open::remember_dm_peer_account_number(dm, 9);
  wire::ChatMessage mine;
  mine.set_id(1);
  mine.set_text("from me");
  mine.set_is_outgoing(true);
  mine.set_sent_at_ts(1'700'000'000);
  // With the peer known but only an outgoing message cached, there is nothing to report, which
  // gives a different text under the same title.
  chat_local::save_chat_messages_local(dm, {mine});
  // Emptied so that the next check can only see a notice set by the second call.
  ui_flags::REPORT_RESULT.set(std::nullopt);
  report_chat(direct);
  EXPECT_EQ(ui_flags::REPORT_RESULT.peek(),
            (ui_flags::ReportResult{no_id, "Open this chat first, then report a recent message."}));

  // Copied from the outgoing message, then given its own id, text, direction and a time 100
  // seconds later, which makes it the one incoming message in the cache.
  wire::ChatMessage theirs = mine;
  theirs.set_id(2);
  theirs.set_text("rude words");
  theirs.set_is_outgoing(false);
  theirs.set_sent_at_ts(1'700'000'100);
  chat_local::save_chat_messages_local(dm, {mine, theirs});
  report_chat(direct);
  report_chat(entry("g1", "Garden", true));
  ASSERT_TRUE(
      veltra::testing::run_until([] { return stand_in().requests("accounts", kReportsPath).size() == 2; }));
  std::vector<wire::ReportSubmitRequest> sent;
  for (const json& r : stand_in().requests("accounts", kReportsPath)) {
    sent.push_back(api::testing::recorded_body<wire::ReportSubmitRequest>(r));
  }
  // The two reports can arrive in either order. Sorted by target kind, the group's comes first and
  // "message" second.
  std::ranges::sort(sent, {}, [](const auto& r) { return r.target_kind(); });
  EXPECT_EQ(sent[0].target_id(), "g1");
  EXPECT_EQ(sent[1].target_kind(), "message");
  // A message report targets the peer's account id; the chat and the message text travel in fields
  // of their own.
  EXPECT_EQ(sent[1].target_id(), "tavikaccountid9");
  EXPECT_EQ(sent[1].chat_id(), dm);
  EXPECT_EQ(sent[1].message_body(), "rude words");
}

// The header on the screen: a secondary click opens it, its controls act.
class RowActionHeader : public RowActions {
 protected:
  TestDom mount() {
    ChatListProps p;
    return TestDom(ChatList, p);
  }
  static void direct_chats(int n) {
    std::vector<inbound_dm_records::ReceivedDmRecord> records;
    for (int i = 0; i < n; ++i) {
      inbound_dm_records::ReceivedDmRecord r;
      r.set_chat_id(chat(i));
      r.set_title("peer" + std::to_string(i));
      r.set_last_body("hi");
      // Each further chat is one second newer, so no two records share a time.
      r.set_last_seen_ts(1'700'000'000 + i);
      records.push_back(r);
    }
    inbound_dm_records::RECEIVED_DM_CHANNELS.set(records);
  }
  static std::string chat(int i) { return "app-dm:tavikaccountid7-tavikaccountid" + std::to_string(20 + i); }
  // The lookup result is dereferenced unchecked, so the row must be on screen: seed the records
  // before mounting, and do not call this for an archived chat.
  static void open_menu(TestDom& dom, const std::string& id) {
    dom.fire(*dom.find_by_attribute("data-chat-id", id), "contextmenu", veltra::MouseData{});
  }
};

// Seven chats leave one to try after the five allowed pins. The notes row is pinned throughout and
// takes none of the five places.
TEST_F(RowActionHeader, PinsFromTheHeaderUpToTheCapThenOpensTheDialog) {
  direct_chats(7);
  TestDom dom = mount();
  ASSERT_FALSE(dom.find_by_id("row-action-header"));
  open_menu(dom, chat(0));
  ASSERT_TRUE(dom.find_by_id("row-action-header"));
  EXPECT_TRUE(dom.find_by_text("peer0"));
  EXPECT_FALSE(dom.find_by_id("row-action-up")) << "no moves for an unpinned chat";
  EXPECT_EQ(dom.text(*dom.find_by_id("row-action-report")), "Report Message");
  dom.click(*dom.find_by_id("row-action-close"));
  EXPECT_FALSE(dom.find_by_id("row-action-header"));

  // Each round opens the header anew, because the pin closes it by clearing the selection. The
  // sixth try below stores nothing and opens the dialog instead.
  for (int i = 0; i < 5; ++i) {
    open_menu(dom, chat(i));
    EXPECT_EQ(dom.text(*dom.find_by_id("row-action-pin")), "Pin");
    dom.click(*dom.find_by_id("row-action-pin"));
    EXPECT_FALSE(dom.find_by_id("row-action-header")) << "a pin clears the selection";
  }
  EXPECT_EQ(load_pinned_order().size(), 5u);
  open_menu(dom, chat(5));
  dom.click(*dom.find_by_id("row-action-pin"));
  ASSERT_TRUE(dom.find_by_id("pin-limit-dialog"));
  EXPECT_TRUE(dom.find_by_text("Pin limit reached"));
  EXPECT_TRUE(dom.find_by_text("You can pin up to 5 chats. Unpin one first, then pin this chat."));
  EXPECT_EQ(load_pinned_order().size(), 5u);
  dom.click(*dom.find_by_id("pin-limit-ok"));
  EXPECT_FALSE(dom.find_by_id("pin-limit-dialog"));

  open_menu(dom, "self");
  EXPECT_TRUE(dom.find_by_id("row-action-up")) << "the notes row is always pinned";
  EXPECT_EQ(dom.text(*dom.find_by_id("row-action-pin")), "Unpin");
  dom.click(*dom.find_by_id("row-action-down"));
  EXPECT_TRUE(dom.find_by_id("row-action-header")) << "a move keeps the selection";
  // Five pins make five posts. Neither the refused sixth pin nor the move of the notes row adds
  // one.
  ASSERT_TRUE(veltra::testing::run_until([] { return flag_posts() == 5; }));
}

TEST_F(RowActionHeader, ArchivingTakesAChatOutOfTheListAndTheSavedViewHidesTheHeader) {
  direct_chats(2);
  TestDom dom = mount();
  open_menu(dom, chat(1));
  dom.click(*dom.find_by_id("row-action-archive"));
  EXPECT_FALSE(dom.find_by_attribute("data-chat-id", chat(1)));
  EXPECT_EQ(reload_archived_chats(), (std::set<std::string>{chat(1)}));

  // The saved view keeps its own top bar; leaving it shows the header.
  using veltra::testing::element_children;
  // The control is reached by its position: the first child of the bar's third part opens the menu
  // that holds the saved view's item. A change to the bar's layout breaks these indexes.
  const auto* bar = element_children(dom.node(*dom.find_by_id("chat-list-top-bar"))).at(0);
  dom.click(element_children(*element_children(*bar).at(2)).at(0)->id());
  dom.click(*dom.find_by_id("chat-list-view-saved"));
  open_menu(dom, chat(0));
  EXPECT_FALSE(dom.find_by_id("row-action-header"));
  // Looked up again because the saved view has a different bar; here the first child of the first
  // part leads back.
  bar = element_children(dom.node(*dom.find_by_id("chat-list-top-bar"))).at(0);
  dom.click(element_children(*element_children(*bar).at(0)).at(0)->id());
  // The chat was selected while the saved view was open. The selection was kept and only its
  // header was hidden, so it appears without another click.
  EXPECT_TRUE(dom.find_by_id("row-action-header"));
  // The archived chat was not pinned, so only the archive flag is sent, without the unpin that a
  // pinned chat would add.
  ASSERT_TRUE(veltra::testing::run_until([] { return flag_posts() == 1; }));
}

}  // namespace
}  // namespace tavik::chat_list
