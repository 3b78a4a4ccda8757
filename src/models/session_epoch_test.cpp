#include "src/models/session_epoch.h"

#include <gtest/gtest.h>

#include "veltra/vdom/global_signal.h"

namespace tavik::models {
namespace {

TEST(SessionEpoch, AnEpochStaysCurrentUntilTheNextBump) {
  const std::int64_t before = session_epoch();
  EXPECT_TRUE(is_session_epoch_current(before));
  bump_session_epoch();
  EXPECT_FALSE(is_session_epoch_current(before));
  EXPECT_EQ(session_epoch(), before + 1);
  EXPECT_TRUE(is_session_epoch_current(before + 1));
}

TEST(SessionEpoch, TheSignOutResetOfEveryGlobalDoesNotLowerIt) {
  bump_session_epoch();
  bump_session_epoch();
  const std::int64_t raised = session_epoch();
  ASSERT_GE(raised, 2);
  veltra::reset_all_global_signals();
  EXPECT_EQ(session_epoch(), raised);
  EXPECT_FALSE(is_session_epoch_current(0));
}

}  // namespace
}  // namespace tavik::models
