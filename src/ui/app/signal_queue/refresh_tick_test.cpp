/*
 * Drives the throttle on a virtual clock, so each gap is exact and no test sleeps. The last bump
 * time and the signal both outlive a single test, so the fixture clears the two before each one.
 */
#include "src/ui/app/signal_queue/refresh_tick.h"

#include <gtest/gtest.h>

#include "veltra/testing/virtual_clock.h"

namespace tavik::signal_queue {
namespace {

class RefreshTick : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::reset_refresh_tick_throttle();
    veltra::reset_all_global_signals();
  }
  // The bump time left by a test came from its virtual clock and would mean nothing on another.
  void TearDown() override { testing::reset_refresh_tick_throttle(); }
  veltra::testing::VirtualClock clock_;
};

TEST_F(RefreshTick, BumpsAtMostOncePer300Ms) {
  queue_refresh_tick();
  EXPECT_EQ(REFRESH_TICK.peek(), 1u) << "the first call always bumps";
  // These ten calls fall 10 to 100 ms after the bump, inside the gap.
  for (int i = 0; i < 10; ++i) {
    clock_.advance(10);
    queue_refresh_tick();
  }
  EXPECT_EQ(REFRESH_TICK.peek(), 1u);
  clock_.advance(199);  // 299 ms after the bump
  queue_refresh_tick();
  EXPECT_EQ(REFRESH_TICK.peek(), 1u);
  clock_.advance(1);
  queue_refresh_tick();
  EXPECT_EQ(REFRESH_TICK.peek(), 2u);
  clock_.advance(5000);
  EXPECT_EQ(REFRESH_TICK.peek(), 2u) << "dropped calls are not deferred";
}

TEST_F(RefreshTick, AClockSetBackWaitsUntilItPassesTheLastBump) {
  queue_refresh_tick();
  const std::int64_t bumped_at = veltra::wall_clock_unix_ms();
  // The gap is now -60000 ms, so the call is dropped and the stored bump time stays.
  clock_.set_wall_clock(bumped_at - 60'000);
  queue_refresh_tick();
  EXPECT_EQ(REFRESH_TICK.peek(), 1u);
  // A gap of exactly 300 ms passes, since only smaller ones are dropped.
  clock_.set_wall_clock(bumped_at + 300);
  queue_refresh_tick();
  EXPECT_EQ(REFRESH_TICK.peek(), 2u);
}

}  // namespace
}  // namespace tavik::signal_queue
