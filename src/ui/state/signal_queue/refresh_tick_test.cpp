/*
 * Checks the throttle of queue_refresh_tick on a virtual clock, so the 300 ms gap can be tested to
 * the millisecond. The tests make calls, move the clock and read the counter with peek. Some set
 * the wall clock apart from the timers, which shows which of the two a decision rests on.
 */
#include "src/ui/state/signal_queue/refresh_tick.h"

#include <gtest/gtest.h>

#include <vector>

#include "veltra/testing/virtual_clock.h"

namespace tavik::signal_queue {
namespace {

class RefreshTick : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::reset_refresh_tick_throttle();
    veltra::reset_all_global_signals();
  }
  // The last-bump times outlive a test, and a bump still pending is cancelled here while clock_
  // exists.
  void TearDown() override { testing::reset_refresh_tick_throttle(); }
  veltra::testing::VirtualClock clock_;
};

TEST_F(RefreshTick, ACallInsideTheGapIsDeferredToThe300MsMark) {
  struct Case {
    std::int64_t after_ms;  // second call, after the first bump
    std::uint64_t at_once;  // the counter right after the second call
    std::uint64_t at_300;   // ... 300 ms after the first bump
  };
  const std::vector<Case> cases = {
      {299, 1, 2},  // deferred, lands at the mark
      {300, 2, 2},  // bumps at once; nothing deferred
      {0, 1, 2},
  };
  for (const Case& c : cases) {
    testing::reset_refresh_tick_throttle();
    REFRESH_TICK.set(0);
    queue_refresh_tick();
    EXPECT_EQ(REFRESH_TICK.peek(), 1u) << "the first call always bumps";
    clock_.advance(c.after_ms);
    queue_refresh_tick();
    EXPECT_EQ(REFRESH_TICK.peek(), c.at_once) << c.after_ms;
    // Completes 300 ms from the first bump. After 299 ms the deferred bump was given a delay of
    // 300 - 299 = 1 ms.
    clock_.advance(300 - c.after_ms);
    EXPECT_EQ(REFRESH_TICK.peek(), c.at_300) << c.after_ms;
    clock_.advance(5000);
    EXPECT_EQ(REFRESH_TICK.peek(), c.at_300) << c.after_ms << ": nothing more follows";
  }
}

TEST_F(RefreshTick, ABurstGivesOneBumpAtOnceAndOneDeferred) {
  queue_refresh_tick();
  // The call at 10 ms defers a bump with a delay of 290 ms; the eight after it find that one
  // pending and return.
  for (int i = 0; i < 9; ++i) {
    clock_.advance(10);
    queue_refresh_tick();
  }
  EXPECT_EQ(REFRESH_TICK.peek(), 1u);
  EXPECT_EQ(clock_.pending_timers(), 1u) << "at most one deferred bump";
  clock_.advance(209);
  EXPECT_EQ(REFRESH_TICK.peek(), 1u) << "299 ms after the bump";
  clock_.advance(1);
  EXPECT_EQ(REFRESH_TICK.peek(), 2u) << "the deferred bump, 300 ms after the first";
  clock_.advance(10);
  // Called at 310 ms, 10 after the bump at 300: the delay is 290 ms, so the next bump lands at
  // 600.
  queue_refresh_tick();
  EXPECT_EQ(REFRESH_TICK.peek(), 2u) << "a call 10 ms after the deferred bump waits for the next mark";
  clock_.advance(290);
  EXPECT_EQ(REFRESH_TICK.peek(), 3u);
}

TEST_F(RefreshTick, AClockSetBackNoLongerFreezesTheCounter) {
  queue_refresh_tick();
  const std::int64_t bumped_at = veltra::wall_clock_unix_ms();
  clock_.set_wall_clock(bumped_at - 60'000);
  queue_refresh_tick();
  EXPECT_EQ(REFRESH_TICK.peek(), 1u) << "a negative gap is inside the throttle";
  clock_.advance(300);
  EXPECT_EQ(REFRESH_TICK.peek(), 2u) << "the deferred bump runs on the runtime's timer";
  clock_.advance(300);
  // The deferred bump stored the new wall time, so the gap is 300 ms; measured from the first bump
  // it would be -59,400.
  queue_refresh_tick();
  EXPECT_EQ(REFRESH_TICK.peek(), 3u) << "the throttle counts from the bump at the new time";
}

TEST_F(RefreshTick, AWallClockSetForwardLeavesThePendingBumpToRun) {
  queue_refresh_tick();
  queue_refresh_tick();
  clock_.set_wall_clock(veltra::wall_clock_unix_ms() + 60'000);
  queue_refresh_tick();
  EXPECT_EQ(REFRESH_TICK.peek(), 1u) << "the pending bump shows this change";
  clock_.advance(300);
  EXPECT_EQ(REFRESH_TICK.peek(), 2u);
  queue_refresh_tick();
  EXPECT_EQ(REFRESH_TICK.peek(), 2u) << "a call right after the deferred bump waits for the next mark";
  clock_.advance(300);
  EXPECT_EQ(REFRESH_TICK.peek(), 3u);
}

TEST_F(RefreshTick, TheGlobalResetDropsAPendingBump) {
  queue_refresh_tick();
  queue_refresh_tick();
  veltra::reset_all_global_signals();
  clock_.advance(1000);
  EXPECT_EQ(REFRESH_TICK.peek(), 0u);
  // The global reset keeps the last-bump time; the 1000 ms advanced above let this call bump at
  // once.
  queue_refresh_tick();
  EXPECT_EQ(REFRESH_TICK.peek(), 1u);
}

}  // namespace
}  // namespace tavik::signal_queue
