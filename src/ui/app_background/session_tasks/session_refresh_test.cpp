#include "src/ui/app_background/session_tasks/session_refresh.h"

#include <gtest/gtest.h>

#include "src/ui/app_background/session_tasks/testing/debug_log.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::session_tasks {
namespace {

TEST(SessionHeartbeat, ChecksTheSessionEveryFiveMinutesStartingFiveMinutesAfterStart) {
  veltra::testing::VirtualClock clock;
  testing::DebugLog log("session");
  const auto checks = [&] { return log.capture().count_containing("ensure_fresh_session_async"); };
  {
    veltra::TaskScope scope;
    scope.spawn(session_heartbeat_task());
    veltra::testing::run_until_idle();
    EXPECT_EQ(checks(), 0u) << "no check at start";
    clock.advance(299'999);
    EXPECT_EQ(checks(), 0u);
    clock.advance(1);
    EXPECT_EQ(checks(), 1u);
    clock.advance(299'999);
    EXPECT_EQ(checks(), 1u);
    clock.advance(1);
    EXPECT_EQ(checks(), 2u);
  }
  clock.advance(900'000);
  EXPECT_EQ(checks(), 2u) << "the heartbeat ends with its scope";
}

}  // namespace
}  // namespace tavik::session_tasks
