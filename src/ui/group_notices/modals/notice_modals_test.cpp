/*
 * Drives both modals in a test DOM: a signal is set, the tree is settled, and clicks go to the
 * backdrop, the card or the button. The effect of a dismissal is checked twice, in the signal
 * through peek() and in the tree, which must have no elements left. The fixture starts a fresh
 * account before and after each test.
 */
#include "src/ui/group_notices/modals/notice_modals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/group_notices/channel_creation_notice.h"
#include "src/ui/group_notices/role_sync_failure.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::group_notices {
namespace {

using veltra::testing::element_children;
using veltra::testing::TestDom;

class GroupNoticeModals : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  static bool shows_nothing(const TestDom& dom) { return element_children(dom.tree().root()).empty(); }
  // Takes the root's first element as the backdrop and, in card(), the backdrop's first element as
  // the card. Both need a modal on screen, as at(0) has nothing to return otherwise.
  static veltra::ElementId backdrop(const TestDom& dom) {
    return element_children(dom.tree().root()).at(0)->id();
  }
  static veltra::ElementId card(const TestDom& dom) {
    return element_children(*element_children(dom.tree().root()).at(0)).at(0)->id();
  }
};

TEST_F(GroupNoticeModals, RoleFailureShowsTheLatestMessageAndEveryDismissHidesIt) {
  TestDom dom(RoleSyncFailureModal);
  EXPECT_TRUE(shows_nothing(dom));
  // Two failures arrive before the tree settles; the second overwrites the first in the signal, so
  // only its text may appear.
  show_role_sync_failure("first");
  show_role_sync_failure("Couldn\u2019t delete the role \u201c<b>Mod</b>\u201d on the server. Saved.");
  dom.settle();
  EXPECT_FALSE(dom.find_by_text("first"));
  EXPECT_TRUE(dom.find_by_text("Role change not saved"));
  // The message is text, never markup.
  EXPECT_TRUE(dom.find_by_text("Couldn\u2019t delete the role \u201c<b>Mod</b>\u201d on the server. Saved."));
  EXPECT_EQ(dom.style(backdrop(dom), "z-index"), std::optional<std::string>("2147483646"));

  // Clicks on the card and on its heading must not reach the backdrop's close handler, or the
  // message would vanish while being read.
  dom.click(card(dom));
  dom.click(*dom.find_by_text("Role change not saved"));
  EXPECT_TRUE(ROLE_SYNC_FAILURE.peek()) << "clicks on the card stay there";
  dom.click(backdrop(dom));
  EXPECT_FALSE(ROLE_SYNC_FAILURE.peek());
  EXPECT_TRUE(shows_nothing(dom));

  // Shown a second time to try the other way out, the button; this also proves that a dismissed
  // modal can open again.
  show_role_sync_failure("again");
  dom.settle();
  dom.click(*dom.find_by_text("OK"));
  EXPECT_FALSE(ROLE_SYNC_FAILURE.peek());
  EXPECT_TRUE(shows_nothing(dom));
}

TEST_F(GroupNoticeModals, ChannelNoticeDismissesByBackdropOrButtonAndADismissWhileNoneStaysNone) {
  TestDom dom(ChannelCreationNoticeModal);
  // Dismissed before anything was set: the signal must stay none and the modal must stay hidden.
  dismiss_channel_creation_notice();
  dom.settle();
  EXPECT_FALSE(CHANNEL_CREATION_NOTICE.peek());
  EXPECT_TRUE(shows_nothing(dom));

  const ChannelCreationNotice notice{"Couldn\u2019t create channel", "\u201cgeneral\u201d was not saved."};
  // The first round closes by the backdrop and the second by the button, each after a click inside
  // the card that must change nothing.
  for (bool by_button : {false, true}) {
    CHANNEL_CREATION_NOTICE.set(notice);
    dom.settle();
    EXPECT_EQ(dom.style(backdrop(dom), "background"), std::optional<std::string>("rgba(0,0,0,0.45)"));
    dom.click(*dom.find_by_text("\u201cgeneral\u201d was not saved."));
    EXPECT_EQ(CHANNEL_CREATION_NOTICE.peek(), notice) << "a click inside the card keeps it";
    dom.click(by_button ? *dom.find_by_text("Got it") : backdrop(dom));
    EXPECT_FALSE(CHANNEL_CREATION_NOTICE.peek());
    EXPECT_TRUE(shows_nothing(dom));
  }
}

// No DOM is involved here: after the reset both signals must hold their initial none again.
TEST_F(GroupNoticeModals, TheResetClearsBothNotices) {
  show_role_sync_failure("x");
  CHANNEL_CREATION_NOTICE.set(ChannelCreationNotice{"t", "b"});
  veltra::reset_all_global_signals();
  EXPECT_FALSE(ROLE_SYNC_FAILURE.peek());
  EXPECT_FALSE(CHANNEL_CREATION_NOTICE.peek());
}

}  // namespace
}  // namespace tavik::group_notices
