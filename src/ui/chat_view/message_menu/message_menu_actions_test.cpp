// The message menu's actions against the stand-in: save and unsave, pin
// refusals, copies, and delete for everybody with its 403 restore.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "config/app_config.h"

#include "src/ui/chat_list/channel_service/member_roles_reconcile.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/conversation/testing/chat_fixtures.h"
#include "src/ui/chat_view/message_menu/menu_tasks.h"
#include "src/ui/chat_view/message_menu/message_menu_actions.h"
#include "src/ui/chat_view/message_menu/testing/message_menu_probe.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/user_content/pinned_by_channel.h"
#include "src/ui/state/user_content/saved_messages.h"
#include "veltra/testing/fake_clipboard.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "wire/proto/saved_messages.pb.h"

namespace tavik::chat_view {
namespace {

using json = nlohmann::json;
using testing::probed_menu;
using testing::probed_props;
using testing::wait_for;
using veltra::testing::TestDom;

constexpr const char* kDm = "app-dm:tavikaccountid7-tavikaccountid8";

// Shared setup for the menu tests. The probe component fills probed_menu and probed_props when a
// TestDom renders it, so open, tap and shown only work once that TestDom exists.
class MenuActions : public testing::GroupMemberActionsTest {
 protected:
  // Both probes are globals, so they are dropped here to keep one test's signal handles from
  // reaching the next test.
  void TearDown() override {
    GroupMemberActionsTest::TearDown();
    probed_menu.reset();
    probed_props.reset();
  }
  // For a group the chat id doubles as the group id; otherwise group_id stays empty, which the
  // menu reads as being outside a group.
  static testing::MessageMenuProbeProps props(std::string chat_id = kDm, bool group = false) {
    testing::MessageMenuProbeProps p;
    p.chat_id = std::move(chat_id);
    p.title = "Eight";
    p.is_group = group;
    if (group) p.group_id = p.chat_id;
    return p;
  }
  // Replaces the whole message list and then sets the target. With -1 the list is shown but the
  // menu stays shut, and the later tap opens it on the message it names.
  static void open(TestDom& dom, std::vector<wire::ChatMessage> list, std::int32_t target) {
    probed_props->conversation.messages.set(ChatMessageList{chat_local::SharedMessages(std::move(list))});
    probed_menu->menu_target.set(target);
    dom.settle();
  }
  // Opens the menu on `target` and taps the entry, the menu armed.
  static void tap(TestDom& dom, std::int32_t target, std::string_view entry) {
    testing::tap_menu_entry(dom, probed_menu->menu_target, target, entry);
  }
  static bool toast_shown(TestDom& dom, std::string_view text) { return testing::script_shown(dom, text); }
  // Looks the message up by local id in the current list. An unknown id yields an empty message,
  // so an expectation on its text fails instead of the test crashing; that message is static
  // because a reference to it is returned.
  static const wire::ChatMessage& shown(std::uint32_t id) {
    for (const auto& m : probed_props->conversation.messages.peek().items)
      if (m.id() == id) return m;
    static const wire::ChatMessage none;
    return none;
  }
};

TEST_F(MenuActions, SaveWithoutAServerIdExplainsAndSendsNothing) {
  struct Case {
    const char* chat;
    const char* text;
  };
  for (const Case& c :
       {Case{kDm, "This message can't be saved yet \u2014 still sending."},
        Case{"self", "Home notes are already saved in your Self chat \u2014 no need to bookmark."}}) {
    // Each case renders its own view, so the probes are reset at the end of every pass; TearDown
    // runs only once, after the whole loop.
    TestDom dom(testing::MessageMenuProbe, props(c.chat));
    open(dom, {message(1, "hi")}, -1);
    tap(dom, 1, "save");
    EXPECT_TRUE(toast_shown(dom, c.text)) << c.chat;
    EXPECT_EQ(probed_menu->menu_target.peek(), -1);
    probed_menu.reset();
    probed_props.reset();
  }
  // The predicate is never true, so this simply runs for the full 50 ms. A request started by
  // mistake gets time to arrive before the check that there is none.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_TRUE(requests("/v1/me/saved").empty());
}

TEST_F(MenuActions, SaveThenUnsaveChangeTheSetAtOnceAndReloadTheList) {
  TestDom dom(testing::MessageMenuProbe, props());
  open(dom, {message(1, "hi", 900)}, -1);
  tap(dom, 1, "save");
  // Read straight after the tap with no wait between, which proves the set changes without the
  // server's answer. The list, by contrast, fills only with the reload awaited next.
  EXPECT_TRUE(user_content::SAVED_MESSAGE_IDS.peek().contains(900)) << "before any answer";
  wait_for([] { return user_content::SAVED_MESSAGES.peek().size() == 1; });
  const json posts = requests("/v1/me/saved");
  ASSERT_FALSE(posts.empty());
  wire::SavedMessage only;
  only.set_message_id(900);
  only.set_channel_id(kDm);
  const json state = stand_in().get_state("saved");
  ASSERT_EQ(state["bodies"].size(), 1u);
  std::string hex;
  for (unsigned char ch : only.SerializeAsString()) hex += fmt::format("{:02x}", ch);
  EXPECT_EQ(state["bodies"][0], hex) << "only the message id and the channel";

  // The same entry now unsaves, because id 900 is already in the saved set.
  tap(dom, 1, "save");
  EXPECT_FALSE(user_content::SAVED_MESSAGE_IDS.peek().contains(900));
  wait_for([] { return user_content::SAVED_MESSAGES.peek().empty(); });
  EXPECT_EQ(requests("/v1/me/saved/900").size(), 1u);
}

TEST_F(MenuActions, AFailedReloadKeepsTheListAndTheSetIsNeverRolledBack) {
  groups_api::SavedMessageSummary kept;
  kept.channel_id = kDm;
  kept.message_id = 5;
  // Seeds the list with message 5, so a failed reload that emptied the list would be noticed.
  user_content::apply_saved_messages({kept});
  // Only the GET fails. The save itself is a different method on the same path and still goes
  // through.
  stand_in().add_fault({{"path", "/v1/me/saved"}, {"method", "GET"}, {"status", 500}});
  TestDom dom(testing::MessageMenuProbe, props());
  open(dom, {message(1, "hi", 900)}, -1);
  tap(dom, 1, "save");
  // Two requests on this path are the save and the reload after it. The extra 50 ms lets the
  // failed answer be handled before the list is read.
  wait_for([] { return stand_in().requests("chat_api", "/v1/me/saved").size() >= 2; });
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(user_content::SAVED_MESSAGES.peek().size(), 1u);
  EXPECT_EQ(user_content::SAVED_MESSAGES.peek()[0].message_id, 5);
  // The list still holds just message 5 while the set has 900, so the two may differ after a
  // failed reload.
  EXPECT_TRUE(user_content::SAVED_MESSAGE_IDS.peek().contains(900));
}

TEST_F(MenuActions, SignedOutTheSaveSendsNothing) {
  sign_in("");
  // Calls the save task directly, without a view or menu, since the sign-in check belongs to the
  // task; false reports that nothing was saved.
  EXPECT_FALSE(run(groups_api::save_message(kDm, 900)));
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(20));
  EXPECT_TRUE(requests("/v1/me/saved").empty());
}

TEST_F(MenuActions, PinRefusalsInOrderThenThePinGoesOut) {
  {
    // The inner scope destroys this view before its probes are reset and the group view is
    // rendered.
    TestDom dom(testing::MessageMenuProbe, props());
    open(dom, {message(1, "hi", 900)}, -1);
    tap(dom, 1, "pin");
    EXPECT_TRUE(toast_shown(dom, "1-on-1 chats don't have pinned messages."));
  }
  probed_menu.reset();
  probed_props.reset();
  testing::make_postable_member(kGroup, kOwn, false);
  TestDom dom(testing::MessageMenuProbe, props(kGroup, true));
  // Message 1 has no server id and message 2 has 901. The user lacks the pin power for both, so
  // message 1 getting the still-sending toast shows that the id is checked before the power.
  open(dom, {message(1, "hi"), message(2, "sent", 901)}, -1);
  tap(dom, 1, "pin");
  EXPECT_TRUE(toast_shown(dom, "This message can't be pinned yet \u2014 still sending."));
  tap(dom, 2, "pin");
  EXPECT_TRUE(toast_shown(dom, "You don't have pin power in this group.")) << "a member without the power";
  EXPECT_TRUE(requests("/v1/messages/pin").empty());

  // Owning the group brings the pin power, so the same tap on message 2 that was refused above now
  // pins it.
  group_members::GROUP_OWNER_ID.set({{kGroup, kOwn}});
  tap(dom, 2, "pin");
  EXPECT_TRUE(user_content::is_message_pinned(kGroup, 901)) << "at once";
  wait_for([] { return !stand_in().requests("chat_api", "/v1/messages/pin").empty(); });
}

TEST_F(MenuActions, CopiesKeepTheTextAndTheLinkNamesTheChatAndId) {
  TestDom dom(testing::MessageMenuProbe, props());
  const veltra::testing::FakeClipboard& clipboard = dom.clipboard();
  open(dom, {message(1, "say \"hi\"\nand 'bye' \\ ok"), message(2, "sent", 901)}, -1);
  tap(dom, 1, "copy-text");
  EXPECT_EQ(clipboard.text(), "say \"hi\"\nand 'bye' \\ ok");
  EXPECT_TRUE(toast_shown(dom, "Copied to clipboard"));
  EXPECT_EQ(probed_menu->menu_target.peek(), -1);

  tap(dom, 1, "copy-link");
  EXPECT_TRUE(toast_shown(dom, "Can\u2019t copy a link yet \u2014 try again in a moment."));
  // The count of copies is still 1, from the text copy: the refused link copy leaves the clipboard
  // alone.
  EXPECT_EQ(clipboard.copied.size(), 1u);
  tap(dom, 2, "copy-link");
  EXPECT_EQ(clipboard.text(), message_link(config::app_config().web_front.host, kDm, 901));
  EXPECT_TRUE(toast_shown(dom, "Message link copied"));
  EXPECT_EQ(message_link("chat.example", "g1", 42), "https://chat.example/m/g1/42");
}

// Runs every test in a group the user owns, because the menu has no delete entry outside a group.
class DeleteMessage : public MenuActions {
 protected:
  void SetUp() override {
    MenuActions::SetUp();
    own_group();
  }
  // Carries a reply line and one reaction, so a test can see the deletion clear both and a refusal
  // bring them back. A server_id of 0 makes the message count as unsent.
  static wire::ChatMessage reacted(std::uint32_t id, std::int64_t server_id) {
    wire::ChatMessage m = message(id, "delete me", server_id);
    m.set_reply_to("Lee: earlier");
    auto* chip = m.add_reactions();
    chip->set_emoji("👍");
    chip->add_tavikaccountid(kMember);
    return m;
  }
  static void refuse_deletes() {
    stand_in().put_state(std::string("history/") + kGroup,
                         {{"rows", json::array()}, {"refuse_deletes", true}});
  }
};

TEST_F(DeleteMessage, ThePlaceholderReplacesTheMessageAndTheRequestGoesOut) {
  TestDom dom(testing::MessageMenuProbe, props(kGroup, true));
  open(dom, {reacted(1, 900), reacted(2, 0)}, -1);
  tap(dom, 1, "delete");
  EXPECT_EQ(shown(1).text(), kDeletedText);
  EXPECT_EQ(shown(1).reactions_size(), 0);
  EXPECT_FALSE(shown(1).has_reply_to());
  // The stored list is checked as well as the shown one, since the deletion has to reach both.
  // Message 1 was put first, hence front().
  EXPECT_EQ(chat_local::load_cached_chat_messages(kGroup)->front().text(), kDeletedText) << "stored";
  wait_for([] { return !stand_in().requests("chat_api", "/v1/messages/900/delete").empty(); });

  tap(dom, 2, "delete");
  EXPECT_EQ(shown(2).text(), kDeletedText);
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(50));
  std::size_t deletes = 0;
  // Counts every path ending in "/delete" rather than one exact path, since message 2 has no
  // server id to look for. The single hit is the request for 900.
  for (const json& r : requests("")) deletes += r["path"].get<std::string>().ends_with("/delete") ? 1 : 0;
  EXPECT_EQ(deletes, 1u) << "an unsent message stays local";
}

TEST_F(DeleteMessage, TheGateAsksForThePinOnlyWhenOneIsStored) {
  pin_gate::OCD_GATE_SIGNALS.delete_message.set(true);
  TestDom dom(testing::MessageMenuProbe, props(kGroup, true));
  // Neither message has a server id, so the deletions stay local and only the gate decides what
  // happens.
  open(dom, {reacted(1, 0), reacted(2, 0)}, -1);
  tap(dom, 1, "delete");
  EXPECT_EQ(shown(1).text(), kDeletedText) << "the switch on without a PIN";

  pin_gate::OCD_PIN_HASH.set("hash");
  tap(dom, 2, "delete");
  // With a PIN stored the tap only leaves a prompt behind; the message is untouched until the
  // prompt's action runs.
  EXPECT_EQ(shown(2).text(), "delete me");
  ASSERT_TRUE(pin_gate::PENDING_PIN_PROMPT.peek());
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek()->title, "Delete this message?");
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek()->confirm_label, "Delete");
  // Runs the held action directly, in place of entering the PIN.
  pin_gate::PENDING_PIN_PROMPT.peek()->action.run_once();
  EXPECT_EQ(shown(2).text(), kDeletedText);
  // The prompt is global state, so it is cleared before the next test.
  pin_gate::PENDING_PIN_PROMPT.set(std::nullopt);
}

TEST_F(DeleteMessage, ARefusalRestoresTheMessageAndSaysWhy) {
  refuse_deletes();
  TestDom dom(testing::MessageMenuProbe, props(kGroup, true));
  open(dom, {reacted(1, 900)}, -1);
  tap(dom, 1, "delete");
  wait_for([] { return shown(1).text() == "delete me"; });
  // The reaction is back too, so the whole message was restored and not just its text.
  EXPECT_EQ(shown(1).reactions_size(), 1);
  EXPECT_EQ(chat_local::load_cached_chat_messages(kGroup)->front().text(), "delete me");
  dom.settle();
  EXPECT_TRUE(toast_shown(dom, kPermanentMessageText));
}

TEST_F(DeleteMessage, AfterTheViewClosedTheStoredListIsRestored) {
  refuse_deletes();
  {
    // The view is destroyed at the end of this scope, right after the tap, so the refusal has to
    // be handled with no chat view left.
    TestDom dom(testing::MessageMenuProbe, props(kGroup, true));
    open(dom, {reacted(1, 900)}, -1);
    tap(dom, 1, "delete");
  }
  probed_menu.reset();
  probed_props.reset();
  TestDom elsewhere(+[] { return veltra::empty(); });  // another screen shows the refusal
  wait_for([] { return !stand_in().requests("chat_api", "/v1/messages/900/delete").empty(); });
  // The tap had stored the placeholder, so the old text can only reappear here through the
  // restore.
  wait_for([] { return chat_local::load_cached_chat_messages(kGroup)->front().text() == "delete me"; });
}

TEST_F(DeleteMessage, AKeyThatNowNamesAnotherMessageDropsTheCopy) {
  refuse_deletes();
  TestDom dom(testing::MessageMenuProbe, props(kGroup, true));
  open(dom, {reacted(1, 900)}, -1);
  tap(dom, 1, "delete");
  // Re-keyed before the answer: local key 1 is now another message.
  probed_props->conversation.messages.set(
      ChatMessageList{chat_local::SharedMessages({message(1, "another", 950)})});
  wait_for([] { return !stand_in().requests("chat_api", "/v1/messages/900/delete").empty(); });
  // Gives the refusal time to arrive and any restore time to run, since the test expects no
  // visible change to wait for.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(100));
  // The kept copy belongs to server id 900 while local key 1 now names 950. Restoring by local key
  // alone would overwrite "another" with "delete me".
  EXPECT_EQ(shown(1).text(), "another");
  EXPECT_EQ(shown(1).server_message_id(), 950);
}

}  // namespace
}  // namespace tavik::chat_view
