// The message menu's report of a message against the stand-in: every refusal
// (no server id, no sender, a conversation not known yet, a gift, a menu that
// moved on) and a report that goes out.

#include "src/ui/chat_view/message_menu/report_actions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "src/ui/chat_local/shared_messages/shared_messages.h"
#include "src/ui/chat_messages_api/moderation/testing/moderation_fixture.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/conversation/testing/chat_fixtures.h"
#include "src/ui/chat_view/menu_gesture/menu_gesture.h"
#include "src/ui/chat_view/message_menu/testing/message_menu_probe.h"
#include "src/ui/state/ui_flags/report_result.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using testing::probed_menu;
using testing::probed_props;
using testing::wait_for;
using veltra::testing::TestDom;

constexpr const char* kDm = "app-dm:tavikaccountid7-tavikaccountid8";

class MessageReport : public testing::GroupOwnerTest {
 protected:
  void TearDown() override {
    dom_.reset();
    probed_menu.reset();
    probed_props.reset();
    GroupOwnerTest::TearDown();
  }

  void mount(std::string chat_id, bool group) {
    testing::MessageMenuProbeProps p;
    p.chat_id = std::move(chat_id);
    p.title = "Eight";
    if (group) p.group_id = kGroup;
    p.is_group = group;
    dom_.emplace(testing::MessageMenuProbe, std::move(p));
    dom_->settle();
  }
  bool toasted(std::string_view text) { return testing::toasted(*dom_, text); }
  // The menu on `target` showing `m`, the gesture armed (as the menu's first
  // pointer-down does).
  void open_menu(wire::ChatMessage m, std::int32_t target = 3) {
    probed_props->conversation.messages.set(ChatMessageList{chat_local::SharedMessages({std::move(m)})});
    probed_menu->menu_target.set(target);
    dom_->settle();
    set_menu_gesture();
  }
  void tap_report(wire::ChatMessage m) {
    open_menu(std::move(m));
    on_report_message_tap(message_menu_context(*probed_props, *probed_menu));
    dom_->settle();
  }

  std::optional<TestDom> dom_;
};

TEST_F(MessageReport, RefusalsAndASubmittedReport) {
  struct Case {
    const char* chat;
    bool group;
    wire::ChatMessage m;
    std::optional<std::string_view> notice;
  };
  const Case cases[] = {
      {kDm, false, report_message("hello", 0), kReportMessageUnknownText},
      {kDm, false, report_message("hello", 77, ""), kReportMessageUnknownText},
      {"app-id-dm:tavikaccountid8", false, report_message("hello", 77), kReportConversationUnknownText},
      {kChannel, true, report_message("hello", 77), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chat);
    ui_flags::REPORT_RESULT.set(std::nullopt);
    mount(c.chat, c.group);
    const std::size_t before = reports();
    tap_report(c.m);
    EXPECT_EQ(probed_menu->menu_target.peek(), -1) << "the menu closes";
    if (c.notice) {
      EXPECT_EQ(report_refusal(), c.notice);
      veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(50));
      EXPECT_EQ(reports(), before);
    } else {
      // Sent, and what shows is its outcome, never a refusal: on a busy
      // machine the answer may land before the tap's settle returns.
      wait_for([&] { return reports() == before + 1 && ui_flags::REPORT_RESULT.peek().has_value(); });
      ASSERT_TRUE(ui_flags::REPORT_RESULT.peek());
      EXPECT_EQ(ui_flags::REPORT_RESULT.peek()->title, ui_flags::kReportSubmittedTitle);
    }
    dom_.reset();
    probed_menu.reset();
    probed_props.reset();
  }
}

TEST_F(MessageReport, AGiftOrAMovedMenuReportsNothing) {
  mount(kDm, false);
  tap_report(report_message("You gifted Lee a card", 77));
  EXPECT_TRUE(toasted(kGiftNotReportableText));
  EXPECT_EQ(probed_menu->menu_target.peek(), -1);

  // The menu moved on to another message: nothing, the menu stays.
  open_menu(report_message("hello", 77));
  MessageMenuContext c = message_menu_context(*probed_props, *probed_menu);
  c.target = 4;
  on_report_message_tap(c);
  EXPECT_EQ(probed_menu->menu_target.peek(), 3);
  EXPECT_FALSE(ui_flags::REPORT_RESULT.peek());
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(reports(), 0u);
}

}  // namespace
}  // namespace tavik::chat_view
