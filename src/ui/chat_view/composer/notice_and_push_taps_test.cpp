// The composer's two taps: the push switch and the account notice.

#include "src/ui/chat_view/composer/notice_and_push_taps.h"

#include <gtest/gtest.h>

#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/push_enabled.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view {
namespace {

using veltra::testing::TestDom;

constexpr const char* kNoticeChat = "app-dm:tavikaccountid1-tavikaccountid7";

// Resets the account on both sides of a test, because the tests write global flags that could
// otherwise carry over into the next one.
class ComposerLabels : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

// Relies on push being on for a fresh account: the two taps go true, false, true, and the refused
// third tap must leave it true.
TEST_F(ComposerLabels, PushToggleFlipsOutsideLawEnforcementOnly) {
  TestDom dom([] { return veltra::empty(); });
  toggle_push_permission();
  EXPECT_FALSE(ui_flags::PUSH_ENABLED.peek());
  toggle_push_permission();
  EXPECT_TRUE(ui_flags::PUSH_ENABLED.peek());
  le_mode::LE_SESSION_ACTIVE.set(true);
  toggle_push_permission();
  // Lets pending work run, so that the refusal's toast is in the document before its last script
  // is read.
  dom.settle();
  EXPECT_TRUE(ui_flags::PUSH_ENABLED.peek());
  ASSERT_TRUE(dom.document().last());
  EXPECT_NE(dom.document().last()->source().find("You can't do this in law enforcement mode"),
            std::string::npos);
}

TEST_F(ComposerLabels, TheAccountNoticeOpensOnlyForAnAccountBlock) {
  // The last expectation depends on current_moderation_block finding a block in this record, since
  // a matching tag alone does not open the notice.
  ui_flags::MODERATION_STATE.set(ui_flags::ModerationRecord{});
  PostingGate gate;
  gate.block_notice = BlockNotice{BlockTag::BlockedByMe, "You have blocked this user."};
  open_account_notice(gate, kNoticeChat);
  EXPECT_FALSE(ui_flags::MODERATION_NOTICE_OPEN.peek());
  gate.block_notice = BlockNotice{BlockTag::AccountRestriction, "Your account has been restricted."};
  open_account_notice(gate, kNoticeChat);
  EXPECT_TRUE(ui_flags::MODERATION_NOTICE_OPEN.peek());
}

}  // namespace
}  // namespace tavik::chat_view
