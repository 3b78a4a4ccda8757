// The Group Info card's actions and the report entries against the
// stand-in: the optimistic switches, the rules editor, leave and disband,
// and every refusal of the message and user reports.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "src/ui/app/group_lifecycle/group_tasks.h"
#include "src/ui/app/group_members/role_state.h"
#include "src/ui/app/ui_flags/ui_flags.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/moderation/testing/moderation_fixture.h"
#include "src/ui/chat_view/group_info/group_info_handlers.h"
#include "src/ui/chat_view/menu_gesture/menu_gesture.h"
#include "src/ui/chat_view/message_menu/report_actions.h"
#include "src/ui/chat_view/mod/header_handlers.h"
#include "src/ui/chat_view/mod/menu_answers.h"
#include "src/ui/chat_view/mod/testing/chat_view_probe.h"
#include "src/ui/groups_api/group_lists.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using nlohmann::json;
using testing::probed_state;
using veltra::testing::TestDom;
using namespace group_info;

constexpr const char* kOwn = "tavikaccountid7";
constexpr const char* kPeer = "tavikaccountid8";
constexpr const char* kGroup = "grp-actions";
constexpr const char* kChannel = "chan-actions";
constexpr const char* kDm = "app-dm:tavikaccountid7-tavikaccountid8";
// A bearer whose claim is the signed-in account, so the service knows the
// caller as a member.
constexpr const char* kJwt = "eyJhbGciOiJub25lIn0.eyJ0YXZpa2FjY291bnRpZCI6InRhdmlrYWNjb3VudGlkNyJ9.sig";

class GroupInfoActions : public api::ModerationTest {
 protected:
  void SetUp() override {
    api::ModerationTest::SetUp();
    sign_in(kJwt);
    stand_in().put_state(std::string("groups/") + kGroup, {{"group_id", kGroup},
                                                           {"name", "Actions"},
                                                           {"searchable", false},
                                                           {"group_link_enabled", false},
                                                           {"tavikaccountid", kOwn}});
    stand_in().put_state(std::string("my-groups/") + kOwn, {{"groups", {kGroup}}});
    // Only the id and name are set, so group_link_enabled and searchable read false and the first
    // toggle of either turns it on.
    wire::UserGroupRecord row;
    row.set_id(kGroup);
    row.set_name("Actions");
    groups_api::USER_GROUPS.set({row});
    // Ownership gives the account its powers over the group; the rules test hands it to kPeer to
    // take them away.
    group_members::GROUP_OWNER_ID.set({{kGroup, kOwn}});
  }
  void TearDown() override {
    // The view goes before the state it was probed for, and both go before the base fixture is
    // torn down.
    dom_.reset();
    probed_state.reset();
    api::ModerationTest::TearDown();
  }

  // Mounting again replaces the earlier view. The settle lets the first render finish before a
  // test calls a handler.
  void mount(ChatViewProps p) {
    dom_.emplace(testing::ChatViewProbe, std::move(p));
    dom_->settle();
  }
  ChatViewProps group_info_props() {
    ChatViewProps p;
    p.chat_id = kChannel;
    p.title = "general";
    p.group_id = kGroup;
    p.is_group = true;
    p.open_group_info = true;
    p.hide_composer = true;
    // The callback holds this fixture, which outlives the view because dom_ is a member and is
    // reset in TearDown.
    p.callbacks.on_back = [this] { ++backs_; };
    return p;
  }
  // Valid only between a mount and the reset of probed_state, as it dereferences without a check.
  const ChatViewState& s() { return *probed_state; }
  // A toast is recognised by its text as a JSON string literal inside a script of the document.
  // The dump adds the quotes and escapes, so a text that is merely part of a longer message does
  // not match.
  bool toasted(std::string_view text) {
    for (const auto& script : dom_->document().scripts())
      if (script->source().find(json(std::string(text)).dump()) != std::string::npos) return true;
    return false;
  }
  static std::size_t sent(const std::string& path) { return stand_in().requests("chat_api", path).size(); }
  // A timeout after 10 seconds marks the test as failed but does not stop it, so the lines after a
  // wait still run.
  static void wait_for(const std::function<bool()>& done) {
    EXPECT_TRUE(veltra::testing::run_until(done, std::chrono::seconds(10)));
  }
  // Null once the list is empty, which is how the tests see that the group is gone. The pointer
  // leads into the signal's list, so call this again after each change and do not keep it.
  static const wire::UserGroupRecord* row() {
    const auto& rows = groups_api::USER_GROUPS.peek();
    return rows.empty() ? nullptr : &rows.front();
  }

  std::optional<TestDom> dom_;
  int backs_ = 0;
};

TEST_F(GroupInfoActions, SwitchesShowTheWishAtOnceThenTheServersValue) {
  mount(group_info_props());
  const std::string link_path = std::string("/v1/groups/") + kGroup + "/group-link";
  const std::string search_path = std::string("/v1/groups/") + kGroup + "/searchable";

  // The second argument says whether the user has the power to edit; the new value is not passed,
  // since the handler flips the current one.
  on_group_link_toggle(kGroup, false);
  on_searchable_toggle(kGroup, false);
  EXPECT_FALSE(row()->group_link_enabled()) << "without the power nothing changes";

  on_group_link_toggle(kGroup, true);
  EXPECT_TRUE(row()->group_link_enabled()) << "the wish shows before the answer";
  wait_for([&] { return sent(link_path) == 1; });
  // The condition is never true, so this just runs pending work for 50 ms. The request being
  // recorded does not mean its answer was handled, and a wrong rollback would show only
  // afterwards.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_TRUE(row()->group_link_enabled());

  // The service refuses: the previous value comes back.
  stand_in().add_fault({{"path", link_path}, {"status", 500}, {"count", 1}});
  // The switch is on by now, so this tap shows false at once, and the 500 brings true back. The
  // fault has a count of 1 and so covers this request alone.
  on_group_link_toggle(kGroup, true);
  EXPECT_FALSE(row()->group_link_enabled());
  wait_for([&] { return row()->group_link_enabled(); });

  on_searchable_toggle(kGroup, true);
  EXPECT_TRUE(row()->searchable());
  wait_for([&] { return sent(search_path) == 1; });
  EXPECT_EQ(json::parse(stand_in().requests("chat_api", search_path)[0]["body_text"].get<std::string>()),
            json({{"searchable", true}}));
}

TEST_F(GroupInfoActions, RulesEditorSavesAndEmptyRulesRemoveTheEntry) {
  mount(group_info_props());
  const std::string path = std::string("/v1/groups/") + kGroup;
  groups_api::GROUP_TERMS.set({{kGroup, "Be kind"}});
  on_edit_group_terms_tap(s().group_info, kGroup);
  EXPECT_EQ(s().group_info.editing_field.peek(), kEditingTerms);
  EXPECT_EQ(s().group_info.group_terms_edit.peek(), "Be kind") << "the editor starts from the current terms";

  // Saving an empty text erases the group's entry instead of storing an empty string, yet the
  // request still carries the empty terms so that the service drops them too.
  on_group_terms_input(s().group_info, "");
  on_save_group_terms(s().group_info, kGroup);
  EXPECT_FALSE(groups_api::GROUP_TERMS.peek().contains(kGroup));
  EXPECT_EQ(s().group_info.editing_field.peek(), "");
  wait_for([&] { return sent(path) == 1; });
  EXPECT_EQ(json::parse(stand_in().requests("chat_api", path)[0]["body_text"].get<std::string>()),
            json({{"terms", ""}}))
      << "only the terms are sent";

  on_edit_group_terms_tap(s().group_info, kGroup);
  on_group_terms_input(s().group_info, "No spam");
  on_save_group_terms(s().group_info, kGroup);
  EXPECT_EQ(groups_api::GROUP_TERMS.peek().at(kGroup), "No spam");
  // The count includes the first save, hence 2.
  wait_for([&] { return sent(path) == 2; });

  // A member without "Edit welcome lobby" opens no editor.
  group_members::GROUP_OWNER_ID.set({{kGroup, kPeer}});
  // The save before closed the editor, so an empty editing_field here means that the tap did not
  // open it again.
  on_edit_group_terms_tap(s().group_info, kGroup);
  EXPECT_EQ(s().group_info.editing_field.peek(), "");
}

TEST_F(GroupInfoActions, DisbandNeedsTheMatchAndLeaveAndDisbandTell) {
  mount(group_info_props());
  on_disband_tap(s().group_info);
  EXPECT_TRUE(s().group_info.disband_open.peek());
  s().group_info.disband_text.set("disband");
  // The last argument is the verdict on the typed sentence, and the handler goes by it: the second
  // call passes true and disbands although the test only ever entered "disband".
  on_disband_confirm(group_info_chat(group_info_props(), s()), s().group_info, kGroup, false);
  // Gives a request sent by mistake time to arrive; without the pause the count of 0 would prove
  // nothing.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(sent(std::string("/v1/groups/") + kGroup + "/disband"), 0u) << "a mismatch sends nothing";
  EXPECT_TRUE(s().group_info.disband_open.peek());

  on_disband_confirm(group_info_chat(group_info_props(), s()), s().group_info, kGroup, true);
  EXPECT_FALSE(s().group_info.disband_open.peek());
  EXPECT_EQ(s().group_info.disband_text.peek(), "");
  // The row goes only after the service has answered, so this also waits for the disband itself.
  wait_for([&] { return row() == nullptr; });
  dom_->settle();
  EXPECT_TRUE(toasted(group_lifecycle::kDisbandedText));
  EXPECT_EQ(backs_, 1) << "the view leaves the gone group";

  // Leaving a group the service no longer has fails and says so.
  on_leave_group_tap(group_info_chat(group_info_props(), s()), s().group_info, kGroup);
  wait_for([&] { return toasted(group_lifecycle::kLeaveFailedText); });
  // Still the one call from the disband: a failed leave keeps the view where it is.
  EXPECT_EQ(backs_, 1);
}

TEST_F(GroupInfoActions, LeaveTellsAndGoesBack) {
  // Replaces the group's record from SetUp, so on the service another account owns the group that
  // kOwn leaves. The local GROUP_OWNER_ID still names kOwn.
  stand_in().put_state(std::string("groups/") + kGroup, {{"group_id", kGroup},
                                                         {"name", "Actions"},
                                                         {"searchable", false},
                                                         {"group_link_enabled", false},
                                                         {"tavikaccountid", "tavikaccountid1"}});
  mount(group_info_props());
  on_leave_group_tap(group_info_chat(group_info_props(), s()), s().group_info, kGroup);
  wait_for([&] { return row() == nullptr; });
  dom_->settle();
  EXPECT_TRUE(toasted(group_lifecycle::kLeftText));
  EXPECT_EQ(sent(std::string("/v1/groups/") + kGroup + "/members/" + kOwn), 1u);
  EXPECT_EQ(backs_, 1);
}

TEST_F(GroupInfoActions, RetryReopensUnagreeOrGrantsAgain) {
  mount(group_info_props());
  // With true the retry concerns a withdrawal, so it reopens the dialog, and the agreement goes
  // only with the confirm below. With false it grants again without a dialog.
  on_agreement_retry(s().group_info, kGroup, true);
  EXPECT_TRUE(s().group_info.unagree_open.peek());
  on_unagree_confirm(s().group_info, kGroup);
  EXPECT_FALSE(s().group_info.unagree_open.peek());
  EXPECT_FALSE(group_members::has_agreed_in_group(kGroup));
  on_agreement_retry(s().group_info, kGroup, false);
  EXPECT_TRUE(group_members::has_agreed_in_group(kGroup)) << "the grant shows at once";
  EXPECT_FALSE(s().group_info.unagree_open.peek());
  // The second argument is the wanted state, and here the withdrawal takes effect without a
  // confirm call.
  on_agreement_toggle(kGroup, false);
  EXPECT_FALSE(group_members::has_agreed_in_group(kGroup));
  on_agree_rules_tap(kGroup);
  EXPECT_TRUE(group_members::has_agreed_in_group(kGroup));
}

// The report entries.

wire::ChatMessage message(std::string text, std::int64_t server_id, std::string sender = kPeer) {
  wire::ChatMessage m;
  // The id equals the default target of tap_report, so the menu points at this message unless a
  // test says otherwise.
  m.set_id(3);
  m.set_text(std::move(text));
  m.set_sender_id(std::move(sender));
  m.set_sent_at_ts(1000);
  // An id of 0 leaves the field unset, which gives a message that has only its local id.
  if (server_id) m.set_server_message_id(server_id);
  return m;
}

// Adds the report entries to the same group and sign-in. Reports go to the accounts service, so
// they are counted by reports() and not by sent(), which looks at chat_api.
class ReportEntries : public GroupInfoActions {
 protected:
  ChatViewProps chat_props(std::string chat_id, bool group) {
    ChatViewProps p;
    p.chat_id = std::move(chat_id);
    p.title = "Eight";
    p.is_group = group;
    // A group chat gets kGroup whatever its chat id is, so kChannel counts as a channel of that
    // group.
    if (group) p.group_id = kGroup;
    return p;
  }
  // The menu's entry for `m`, the gesture armed (as the menu's first
  // pointer-down does), the menu on `target`.
  void tap_report(const ChatViewProps& p, wire::ChatMessage m, std::int32_t target = 3) {
    // The list holds this one message, and the target is set before the context is built because
    // the context carries its own target.
    s().messages.set(ChatMessageList{chat_local::SharedMessages({m})});
    s().message_menu.menu_target.set(target);
    dom_->settle();
    set_menu_gesture();
    MessageMenuContext c = message_menu_context(message_menu_props(p, s()), s().message_menu);
    on_report_message_tap(c);
    dom_->settle();
  }
  static std::size_t reports() { return stand_in().requests("accounts", kReportsPath).size(); }
  // Empty when no result is shown. The title is checked here in passing, so each test compares the
  // body alone.
  static std::optional<std::string> notice() {
    const auto shown = ui_flags::REPORT_RESULT.peek();
    if (!shown) return std::nullopt;
    EXPECT_EQ(shown->title, "Couldn\u2019t submit report");
    return shown->body;
  }
};

TEST_F(ReportEntries, MessageReportRefusalsAndASubmittedReport) {
  struct Case {
    const char* chat;
    bool group;
    wire::ChatMessage m;
    std::optional<std::string_view> notice;
  };
  // The first message has no server id and the second, with id 77, has no sender; both give the
  // same notice. The third is complete, but its chat id names one account instead of two. The
  // fourth is complete in a group channel and is the one that gets sent.
  const Case cases[] = {
      {kDm, false, message("hello", 0), kReportMessageUnknownText},
      {kDm, false, message("hello", 77, ""), kReportMessageUnknownText},
      {"app-id-dm:tavikaccountid8", false, message("hello", 77), kReportConversationUnknownText},
      {kChannel, true, message("hello", 77), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chat);
    ui_flags::REPORT_RESULT.set(std::nullopt);
    const ChatViewProps p = chat_props(c.chat, c.group);
    mount(p);
    // Requests add up over the cases, so each is measured against the count before its own tap.
    const std::size_t before = reports();
    tap_report(p, c.m);
    EXPECT_EQ(notice(), c.notice);
    EXPECT_EQ(s().message_menu.menu_target.peek(), -1) << "the menu closes";
    if (c.notice) {
      veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(50));
      EXPECT_EQ(reports(), before);
    } else {
      wait_for([&] { return reports() == before + 1; });
    }
    // Every case mounts its own view, so the old one and its state are dropped in the same order
    // as in TearDown.
    dom_.reset();
    probed_state.reset();
  }
}

TEST_F(ReportEntries, AGiftOrAMovedMenuReportsNothing) {
  const ChatViewProps p = chat_props(kDm, false);
  mount(p);
  // The text begins with the gift wording, so the entry answers with a toast and closes the menu,
  // although the server id and the sender are both there.
  tap_report(p, message("You gifted Lee a card", 77));
  EXPECT_TRUE(toasted(kGiftNotReportableText));
  EXPECT_EQ(s().message_menu.menu_target.peek(), -1);

  // The menu moved on to another message: nothing, the menu stays.
  s().messages.set(ChatMessageList{chat_local::SharedMessages({message("hello", 77)})});
  s().message_menu.menu_target.set(3);
  dom_->settle();
  set_menu_gesture();
  MessageMenuContext c = message_menu_context(message_menu_props(p, s()), s().message_menu);
  // The context now says 4 while the menu's signal still says 3, as if the menu had moved between
  // building the entry and the tap.
  c.target = 4;
  on_report_message_tap(c);
  EXPECT_EQ(s().message_menu.menu_target.peek(), 3);
  EXPECT_FALSE(ui_flags::REPORT_RESULT.peek());
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(reports(), 0u);
}

TEST_F(ReportEntries, UserReportNeedsAPeerAndAMessageFromThem) {
  const ChatViewProps p = chat_props(kDm, false);
  mount(p);
  HeaderContext c;
  c.chat_id = kDm;
  // The state is copied, but its signals are shared: what the handler changes through c shows in
  // s() below.
  c.state = s();
  s().chat_options_open.set(true);

  // The peer is still unset, so the toast shows that the gift check comes before the check for a
  // peer.
  on_report_user_tap(c, true);
  EXPECT_TRUE(toasted(kGiftNotReportableText));
  EXPECT_FALSE(s().chat_options_open.peek());

  on_report_user_tap(c, false);
  EXPECT_FALSE(ui_flags::REPORT_RESULT.peek()) << "no peer (a group): silent";

  c.peer = kPeer;
  // The peer is known now, but the chat has no message from them, which gives a notice instead of
  // silence.
  on_report_user_tap(c, false);
  EXPECT_EQ(notice(), kReportNoPeerMessageText);

  ui_flags::REPORT_RESULT.set(std::nullopt);
  // This message has no server id, which would stop a message report but is enough for a report of
  // the user.
  wire::ChatMessage incoming = message("you again", 0);
  incoming.set_time("09:00");
  // The message goes into the local chat cache and not into s().messages, so the handler has to
  // find it there.
  chat_local::save_chat_messages_local(kDm, chat_local::SharedMessages({incoming}));
  on_report_user_tap(c, false);
  EXPECT_FALSE(notice());
  wait_for([] { return reports() == 1; });
}

}  // namespace
}  // namespace tavik::chat_view
