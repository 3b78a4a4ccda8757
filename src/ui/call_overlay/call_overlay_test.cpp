#include "src/ui/call_overlay/call_overlay.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "src/ui/calls/call_notice.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::call_overlay {
namespace {

using veltra::testing::TestDom;

class CallNoticeModal : public ::testing::Test {
 protected:
  void SetUp() override { veltra::reset_all_global_signals(); }
  void TearDown() override { veltra::reset_all_global_signals(); }
};

TEST_F(CallNoticeModal, ShowsTheNoticeUntilOkOrTheBackdrop) {
  TestDom dom(CallOverlay);
  EXPECT_FALSE(dom.find_by_id("call-notice-text"));

  for (const char* dismiss : {"ok", "backdrop", "card"}) {
    calls::CALL_NOTICE.set(std::string(calls::kNoCallPermissionNotice));
    dom.settle();
    ASSERT_TRUE(dom.find_by_id("call-notice-text")) << dismiss;
    EXPECT_EQ(dom.text(*dom.find_by_id("call-notice-text")), calls::kNoCallPermissionNotice);
    if (std::string(dismiss) == "ok") {
      dom.click(*dom.find_by_id("call-notice-ok"));
    } else if (std::string(dismiss) == "backdrop") {
      dom.click(*dom.find_by_attribute("data-modal", "call-notice"));
    } else {
      dom.click(*dom.find_by_attribute("data-modal-card", "call-notice"));
      EXPECT_TRUE(calls::CALL_NOTICE.peek()) << "a click inside the box keeps it";
      continue;
    }
    EXPECT_EQ(calls::CALL_NOTICE.peek(), std::nullopt) << dismiss;
    EXPECT_FALSE(dom.find_by_id("call-notice-text")) << dismiss;
  }
}

}  // namespace
}  // namespace tavik::call_overlay
