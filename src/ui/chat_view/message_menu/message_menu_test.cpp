// The long-press message menu: which entries show in which state for which
// message and chat, whether the chat's posting gate shows it at all, and what
// Reply in Home, See who emoted and a greyed delete do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_view/conversation/testing/chat_fixtures.h"
#include "src/ui/chat_view/message_menu/message_menu_actions.h"
#include "src/ui/chat_view/message_menu/message_menu_look.h"
#include "src/ui/chat_view/message_menu/testing/message_menu_probe.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using testing::make_postable_member;
using testing::menu_message;
using testing::probed_menu;
using testing::probed_props;
using veltra::testing::TestDom;

// SetUp signs this account in, and it is also one side of `kDm`, which makes account 7 the other
// party of that chat.
constexpr const char* kOwn = "tavikaccountid1";
constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";

// The look, one row per rule of the menu.
TEST(MessageMenuLook, EntriesAndTheirStates) {
  // A row built on one of these has a server id and so counts as sent. The "unsent" row has none,
  // which is what greys its save entry and greys its pin even with `may_pin` set.
  const MenuMessageFacts sent{.server_id = 12};
  const MenuMessageFacts own_sent{.own = true, .server_id = 12};
  struct Case {
    const char* name;
    MessageMenuInputs in;
    MessageMenuLook want;
  };
  // A row names only what differs from the defaults, but whole looks are compared, so a member
  // left out is checked as well. Mention and report are shown by default, which is why only the
  // notes row spells them out. The order of the rules shows in the rows that combine inputs: a
  // deleted message expects no greyed pin although `may_pin` is unset, and an own gift in Law
  // Enforcement mode gives the inspection reason, not the gift one.
  const std::vector<Case> cases = {
      {"deleted", {.message = {.deleted = true, .server_id = 12}, .is_group = true}, {.deleted_only = true}},
      {"unsent: save 0.5, pin 0.45, labels kept",
       {.message = {.own = true}, .is_group = true, .may_pin = true},
       {.delete_entry = DeleteEntry{.enabled = true}, .save_greyed = true, .pin_greyed = true}},
      {"direct chat: no delete, no moderation, pin greyed",
       {.message = sent, .may_delete = true, .may_pin = true, .may_mute = true, .may_kick = true},
       {.pin_greyed = true}},
      {"another member's gift with the power",
       {.message = {.gift = true, .server_id = 12}, .is_group = true, .may_delete = true, .may_pin = true},
       {.delete_entry = DeleteEntry{.reason = kGiftDeleteReason}, .report_greyed = true}},
      {"Law Enforcement on an own gift",
       {.message = {.gift = true, .own = true, .server_id = 12}, .is_group = true, .le_mode = true},
       {.delete_entry = DeleteEntry{.reason = kLeInspectionReason},
        .pin_greyed = true,
        .report_greyed = true}},
      {"another member's message without the power",
       {.message = sent, .is_group = true},
       {.delete_entry = DeleteEntry{.reason = kOthersDeleteReason}, .pin_greyed = true}},
      {"an audit line has no delete entry",
       {.message = {.audit = true, .own = true, .server_id = 12}, .is_group = true, .may_delete = true},
       {.pin_greyed = true}},
      {"home and notes: gift greyed",
       {.message = own_sent, .home_or_self = true, .saved = true, .pinned = true},
       {.gift_greyed = true, .unsave = true, .unpin = true, .pin_greyed = true}},
      {"the own notes: nothing aimed at a sender",
       {.message = own_sent, .home_or_self = true, .own_notes = true},
       {.gift_greyed = true, .pin_greyed = true, .mention = false, .report = false}},
      {"mute without kick; pinned with the power",
       {.message = sent, .is_group = true, .may_pin = true, .may_mute = true, .pinned = true},
       {.delete_entry = DeleteEntry{.reason = kOthersDeleteReason}, .unpin = true, .mute_member = true}},
      {"no moderation of an own message",
       {.message = own_sent, .is_group = true, .may_mute = true, .may_kick = true},
       {.delete_entry = DeleteEntry{.enabled = true}, .pin_greyed = true}},
  };
  // The row's name is printed on a mismatch, and the loop goes on, so one run reports each failing
  // row.
  for (const Case& c : cases) EXPECT_EQ(message_menu_look(c.in), c.want) << c.name;
}

// One record is changed step by step and keeps what earlier steps set. The text goes back to
// "hello" before the sender name is set, so that the second audit result can come from the name
// alone and not from the "[chat-audit]" prefix.
TEST(MessageMenuLook, FactsOfARecord) {
  wire::ChatMessage m;
  m.set_text("This message has been deleted");
  EXPECT_TRUE(menu_message_facts(m).deleted);
  m.set_text("This message has been deleted.");
  EXPECT_FALSE(menu_message_facts(m).deleted) << "exact text only";
  m.set_text("You gifted Sam a Tung Brainrot");
  EXPECT_TRUE(menu_message_facts(m).gift);
  m.set_text("[chat-audit] Sam muted Lee");
  EXPECT_TRUE(menu_message_facts(m).audit);
  m.set_text("hello");
  m.set_sender_name(" System Message ");
  EXPECT_TRUE(menu_message_facts(m).audit);
  m.set_server_message_id(0);
  EXPECT_FALSE(menu_message_facts(m).server_id) << "zero is no server id";
}

// Outer blanks, letter case, a leading @ and an underscore in place of the space make no
// difference, so " @SYSTEM_MESSAGE " matches. Both words are needed with a single separator:
// "system" alone and the form with two spaces are refused.
TEST(MessageMenuLook, SystemSenders) {
  for (const char* name : {"System Message", " @SYSTEM_MESSAGE ", "system_message"})
    EXPECT_TRUE(is_system_sender(name)) << name;
  for (const char* name : {"system", "system  message", ""}) EXPECT_FALSE(is_system_sender(name)) << name;
}

// The probe hands its menu state and props to the tests through the globals `probed_menu` and
// `probed_props`. A test therefore mounts a TestDom first and then drives the menu through them.
class MessageMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as(kOwn);
  }
  // The test's TestDom is a local and already destroyed here, so the probe's handles are dropped
  // before they can reach the next test.
  void TearDown() override {
    probed_menu.reset();
    probed_props.reset();
    app_client_store::testing::start_fresh_account();
  }
  // A group uses its chat id as its group id too. The title "Seven" is what the tests later expect
  // as the sender's label in the direct chat.
  static testing::MessageMenuProbeProps props(std::string chat_id = kDm, bool group = false) {
    testing::MessageMenuProbeProps p;
    p.chat_id = std::move(chat_id);
    p.title = "Seven";
    p.is_group = group;
    if (group) p.group_id = p.chat_id;
    return p;
  }
  // Needs a mounted probe, since both globals are dereferenced unchecked. The list is set before
  // the target, and the one settle at the end renders both changes together.
  static void open(TestDom& dom, std::vector<wire::ChatMessage> list, std::int32_t target) {
    probed_props->conversation.messages.set(ChatMessageList{chat_local::SharedMessages(std::move(list))});
    probed_menu->menu_target.set(target);
    dom.settle();
  }
  // Empty when the menu does not show the entry. Callers that dereference the result at once rely
  // on it being there.
  static std::optional<veltra::ElementId> entry(TestDom& dom, std::string_view name) {
    return dom.find_by_attribute("data-menu-entry", name);
  }
  // The names of the entries shown, in order.
  static std::string entries(TestDom& dom) {
    std::string out;
    // The result follows the order of this list, not the order of the tree, so comparing it checks
    // which entries are present. An entry with a name not listed here would not appear in the
    // result.
    for (const auto& name : {"deleted", "more", "reply", "forward", "delete", "who-emoted", "gift",
                             "copy-text", "save", "pin", "mention", "report", "mute", "kick", "copy-link"})
      if (entry(dom, name)) out += std::string(out.empty() ? "" : " ") + name;
    return out;
  }
  // Presses down on the menu itself, which must be showing. Each click on an entry in these tests
  // comes after such a press.
  static void arm(TestDom& dom) {
    dom.fire(*dom.find_by_attribute("data-app-test", "message-menu"), "pointerdown", veltra::PointerData{});
  }
  // A toast is looked for in the source of the scripts the document was given. All of them are
  // searched, older ones included, so two toasts in one test are told apart by their text.
  static bool toast_shown(TestDom& dom, std::string_view text) {
    for (const auto& script : dom.document().scripts())
      if (script->source().find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(MessageMenu, ADirectChatShowsItsEntriesAndTheDeletedAndUnsentCases) {
  TestDom dom(testing::MessageMenuProbe, props());
  open(dom,
       {menu_message(1, "hi", false, 900), menu_message(2, "This message has been deleted", false, 901),
        menu_message(3, "on its way", true)},
       1);
  // Delete, mute and kick are absent, not greyed, because the chat is not a group.
  EXPECT_EQ(entries(dom), "more reply forward who-emoted gift copy-text save pin mention report copy-link");
  EXPECT_EQ(dom.style(*entry(dom, "pin"), "opacity"), "0.45") << "no pinning in a direct chat";
  EXPECT_EQ(dom.find_all_by_attribute("data-menu-reaction", "1F44D").size(), 1u);

  probed_menu->menu_target.set(2);
  dom.settle();
  EXPECT_EQ(entries(dom), "deleted");
  EXPECT_FALSE(dom.find_by_attribute("data-menu-reaction", "1F602"));
  EXPECT_EQ(dom.style(*dom.find_by_text("Deleted message"), "font-size"), "15px");

  probed_menu->menu_target.set(3);
  dom.settle();
  // Message 3 was given no server id, so save and pin are greyed, each with its own opacity, while
  // their labels stay the plain ones.
  EXPECT_EQ(dom.text(*entry(dom, "save")), "Save Message");
  EXPECT_EQ(dom.style(*entry(dom, "save"), "opacity"), "0.5");
  EXPECT_EQ(dom.text(*entry(dom, "pin")), "Pin Message");
  EXPECT_EQ(dom.style(*entry(dom, "pin"), "opacity"), "0.45");

  probed_menu->menu_target.set(44);  // not in the list: a menu all the same
  dom.settle();
  EXPECT_TRUE(entry(dom, "reply"));
}

// The inner block destroys the first TestDom before the handles are reset and the second probe is
// mounted.
TEST_F(MessageMenu, TheNotesChatGreysTheGiftAndAClosedChannelShowsNoMenu) {
  {
    TestDom dom(testing::MessageMenuProbe, props("self"));
    open(dom, {menu_message(1, "note", true, 900)}, 1);
    EXPECT_EQ(dom.style(*entry(dom, "gift"), "opacity"), "0.45");
    EXPECT_EQ(dom.style(*entry(dom, "gift"), "cursor"), "not-allowed");
  }
  probed_menu.reset();
  probed_props.reset();
  // A group the user is not a member of: post kind 1.
  groups_api::SERVER_GROUPS_LOADED.set(true);
  TestDom dom(testing::MessageMenuProbe, props("g9", true));
  open(dom, {menu_message(1, "hi", false, 900)}, 1);
  // The target is set to a message in the list, so it is the posting gate that keeps the menu
  // away.
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "message-menu"));
  EXPECT_EQ(entries(dom), "");
}

TEST_F(MessageMenu, InAGroupTheOwnerDeletesButNotAGiftAndAGreyedDeleteToastsItsReason) {
  // Gives g1 a member who may post before the probe is mounted. Without that the gate would hide
  // the menu, as it does for g9 above.
  make_postable_member("g1", kOwn, true);
  TestDom dom(testing::MessageMenuProbe, props("g1", true));
  open(dom,
       {menu_message(1, "You gifted Sam a card", false, 900), menu_message(2, "mine", true, 901),
        menu_message(3, "theirs", false, 902)},
       3);
  ASSERT_TRUE(dom.find_by_attribute("data-app-test", "message-menu")) << "a member may post";
  // Message 3 is someone else's, so the live delete entry comes from the account's power in the
  // group and not from authorship.
  EXPECT_EQ(dom.style(*entry(dom, "delete"), "cursor"), "pointer");
  EXPECT_EQ(
      entries(dom),
      "more reply forward delete who-emoted gift copy-text save pin mention report mute kick copy-link");

  probed_menu->menu_target.set(1);
  dom.settle();
  EXPECT_EQ(dom.style(*entry(dom, "delete"), "cursor"), "not-allowed");
  EXPECT_EQ(dom.style(*entry(dom, "report"), "opacity"), "0.45");
  arm(dom);
  // A greyed delete still takes the click: it shows its reason as a toast and closes the menu,
  // which the target -1 stands for.
  dom.click(*entry(dom, "delete"));
  dom.settle();
  EXPECT_TRUE(toast_shown(dom, "Gift messages are permanent the moment they're sent."));
  EXPECT_EQ(probed_menu->menu_target.peek(), -1);

  // Message 2 is the user's own and would otherwise be deletable, so only the mode can grey its
  // delete entry.
  le_mode::LE_SESSION_ACTIVE.set(true);
  probed_menu->menu_target.set(2);
  dom.settle();
  EXPECT_EQ(dom.style(*entry(dom, "delete"), "cursor"), "not-allowed") << "even an own message";
  EXPECT_FALSE(entry(dom, "mute")) << "no moderation of an own message";
  arm(dom);
  dom.click(*entry(dom, "delete"));
  dom.settle();
  EXPECT_TRUE(toast_shown(dom, "Not available during Law Enforcement inspection."));
}

TEST_F(MessageMenu, SeeWhoEmotedOpensTheSheetOnTheMessage) {
  TestDom dom(testing::MessageMenuProbe, props());
  open(dom, {menu_message(1, "hi", false, 900)}, 1);
  arm(dom);
  dom.click(*entry(dom, "who-emoted"));
  EXPECT_EQ(probed_menu->menu_target.peek(), -1);
  // The message is incoming in a direct chat, so the sender's name handed to the sheet is the
  // chat's title.
  EXPECT_EQ(probed_menu->reactions_target.peek(), (ReactionsTarget{.message_id = 1, .sender_name = "Seven"}));
  ASSERT_TRUE(dom.find_by_attribute("data-modal", "reactions"));
  EXPECT_TRUE(dom.find_by_text("No one has reacted to Seven's message yet."));
}

TEST_F(MessageMenu, ReplyInHomeGoesToTheLinesOwnChat) {
  // The callbacks below capture nothing and can reach these vectors only because they are static.
  // Statics outlive a run of the test, so they are cleared first in case it is repeated.
  static std::vector<HomeReply> replies;
  static std::vector<std::string> reply_bars;
  replies.clear();
  reply_bars.clear();
  testing::MessageMenuProbeProps p = props("home");
  p.title = "Home";
  p.on_home_reply = [](HomeReply reply) { replies.push_back(std::move(reply)); };
  p.reply = [](std::string author, wire::ChatMessage m) { reply_bars.push_back(author + ": " + m.text()); };
  TestDom dom(testing::MessageMenuProbe, p);
  wire::ChatMessage line = menu_message(1, "Eight: lunch?", false, 900);
  line.set_source_chat_id(kDm);
  // A line that carries only its source's id (the id its jump opens).
  wire::ChatMessage group_line = menu_message(3, "Ann in Garden: seeds?", false);
  group_line.set_source_chat_id("g-garden");
  group_line.set_source_message_id(901);
  open(dom, {line, menu_message(2, "a note", true), group_line}, 1);
  for (const std::int32_t target : {1, 2, 3}) {
    probed_menu->menu_target.set(target);
    dom.settle();
    arm(dom);
    dom.click(*entry(dom, "reply"));
  }
  EXPECT_EQ(replies, (std::vector<HomeReply>{
                         {kDm, "Home", 900}, {"self", "Self", std::nullopt}, {"g-garden", "Home", 901}}))
      << "no chat-list entry: the view's title";
  EXPECT_TRUE(reply_bars.empty()) << "Home has no reply bar";
}

TEST_F(MessageMenu, AuthorLabelsByChat) {
  // The same record is used throughout, so a field stays set until a later step changes it.
  wire::ChatMessage m;
  m.set_text("Ann: hello");
  m.set_sender_id("tavikaccountid5");
  EXPECT_EQ(menu_author_label("home", "Home", false, &m), "Home") << "a line's text names no one";
  m.set_sender_name("Ann posted in Garden");
  EXPECT_EQ(menu_author_label("home", "Home", false, &m), "Ann posted in Garden") << "the line's header";
  m.clear_sender_name();
  EXPECT_EQ(menu_author_label(kDm, "Seven", false, &m), "Seven");
  EXPECT_EQ(menu_author_label("g1", "General", true, &m), "Member") << "no name known";
  m.set_sender_name("  ");
  EXPECT_EQ(menu_author_label("g1", "General", true, &m), "Member") << "a blank name";
  m.set_sender_name("Lee");
  EXPECT_EQ(menu_author_label("g1", "General", true, &m), "Lee");
  EXPECT_EQ(menu_author_label("g1", "General", true, nullptr), "Member");
  // The sender name is still "Lee" here, so this also shows that an outgoing message is labelled
  // before its name is looked at.
  m.set_is_outgoing(true);
  EXPECT_EQ(menu_author_label("g1", "General", true, &m), "You") << "no own display name";
}

}  // namespace
}  // namespace tavik::chat_view
