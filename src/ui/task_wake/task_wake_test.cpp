/*
 * Runs a looping task on wait_wake_or_timeout() and checks when each wait returns: at its delay,
 * at a wake, or at once for a wake that came early. Most tests compare the recorded virtual times,
 * so a lost or doubled wake shows up as a wrong time or an extra entry. One test swaps in
 * hand-fired timers to reach the moment between a timer firing and the task resuming.
 */
#include "src/ui/task_wake/task_wake.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "veltra/spawn.h"
#include "veltra/task.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::task_wake {
namespace {

using veltra::Task;
using veltra::TaskScope;
using veltra::testing::run_until_idle;
using veltra::testing::VirtualClock;

constexpr veltra::Millis kDelay{1000};

// A loop that records the virtual time at which each wait returns.
struct Loop {
  TaskWake wake;
  std::vector<std::int64_t> returns;

  void start(TaskScope& scope) {
    scope.spawn([this]() -> Task<void> {
      // The loop has no end of its own; it stops when its TaskScope is destroyed.
      for (;;) {
        co_await wait_wake_or_timeout(wake, kDelay);
        returns.push_back(veltra::monotonic_ms());
      }
    });
  }
};

TEST(TaskWake, WaitRunsToItsDelayWithoutAWake) {
  VirtualClock clock;
  TaskScope scope;
  Loop loop;
  loop.start(scope);
  clock.advance(999);
  EXPECT_TRUE(loop.returns.empty());
  clock.advance(1);
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{1000}));
}

TEST(TaskWake, WakeReleasesTheWaitingTaskAndCancelsItsTimer) {
  VirtualClock clock;
  TaskScope scope;
  Loop loop;
  loop.start(scope);
  clock.advance(300);
  ASSERT_EQ(clock.pending_timers(), 1u);

  TaskWake copy = loop.wake;  // a waker holds its own copy
  wake_task(copy);
  run_until_idle();
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{300}));
  // Only the next wait's timer is left; the woken wait's timer is gone.
  EXPECT_EQ(clock.pending_timers(), 1u);
  // The second wait began at the wake, at 300 ms, so its full delay ends at 1,300.
  clock.advance(1000);
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{300, 1300}));
}

TEST(TaskWake, WakeBeforeTheFirstWaitIsNotLost) {
  VirtualClock clock;
  TaskScope scope;
  Loop loop;
  wake_task(loop.wake);
  loop.start(scope);
  run_until_idle();
  // The kept wake is used up before the task suspends, so the first wait returns at 0 and the
  // second sleeps its whole delay.
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{0}));
  clock.advance(1000);
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{0, 1000}));
}

TEST(TaskWake, TwoWakesBeforeTheLoopWaitsReleaseOneWait) {
  VirtualClock clock;
  TaskScope scope;
  Loop loop;
  wake_task(loop.wake);
  // A wake is a flag, not a count: the second sets what is already set.
  wake_task(loop.wake);
  loop.start(scope);
  run_until_idle();
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{0}));
  clock.advance(999);
  EXPECT_EQ(loop.returns.size(), 1u);
  clock.advance(1);
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{0, 1000}));
}

TEST(TaskWake, TwoWakesWhileWaitingReleaseOneWait) {
  VirtualClock clock;
  TaskScope scope;
  Loop loop;
  loop.start(scope);
  clock.advance(100);
  wake_task(loop.wake);
  // The first wake emptied the slot, so this one only sets the flag, which the resuming wait
  // clears. Left set, it would end the next wait at 100 ms too.
  wake_task(loop.wake);
  run_until_idle();
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{100}));
  clock.advance(1000);
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{100, 1100}));
}

// Timers that fire only when the test says so, and without running the loop.
class ManualTimers final : public veltra::TimerDriver {
 public:
  // Takes over as the timer driver for its lifetime; the destructor puts the previous one back.
  ManualTimers() : previous_(veltra::set_timer_driver(this)) {}
  ~ManualTimers() override { veltra::set_timer_driver(previous_); }
  std::int64_t monotonic_ms() override { return 0; }
  std::int64_t wall_clock_unix_ms() override { return 0; }
  veltra::TimerId start(veltra::Millis, veltra::Waker waker) override {
    veltra::TimerId id = new_id();
    timers_.emplace(id, std::move(waker));
    return id;
  }
  void cancel(veltra::TimerId id) override { timers_.erase(id); }
  std::size_t pending() const { return timers_.size(); }
  void fire_all() {
    // The map is emptied before the wakers run, so a timer started or cancelled meanwhile does not
    // disturb the iteration.
    auto due = std::exchange(timers_, {});
    for (auto& [id, waker] : due) waker.wake();
  }

 private:
  std::map<veltra::TimerId, veltra::Waker> timers_;
  veltra::TimerDriver* previous_;
};

TEST(TaskWake, WakeBetweenTheTimerAndTheResumptionEndsOnlyThatWait) {
  ManualTimers timers;
  TaskScope scope;
  TaskWake wake;
  int returns = 0;
  scope.spawn([&]() -> Task<void> {
    for (;;) {
      co_await wait_wake_or_timeout(wake, kDelay);
      ++returns;
    }
  });
  run_until_idle();
  timers.fire_all();  // the task is queued, not yet run
  // The task is already queued by the timer but still parked, so this wake sets the flag as well;
  // the one resumption has to answer for both.
  wake_task(wake);
  run_until_idle();
  EXPECT_EQ(returns, 1);
  EXPECT_EQ(timers.pending(), 1u);  // the next wait sleeps
  timers.fire_all();
  run_until_idle();
  EXPECT_EQ(returns, 2);
}

TEST(TaskWake, DestroyedWaitCancelsItsTimerAndAWakeAfterwardsIsHarmless) {
  VirtualClock clock;
  TaskWake wake;
  bool returned = false;
  {
    TaskScope scope;
    scope.spawn([&]() -> Task<void> {
      co_await wait_wake_or_timeout(wake, kDelay);
      returned = true;
    });
    run_until_idle();
    EXPECT_EQ(clock.pending_timers(), 1u);
  }
  // Leaving the scope destroyed the suspended task, and the awaiter's destructor cancelled the
  // timer.
  EXPECT_EQ(clock.pending_timers(), 0u);
  // The handle outlives the wait and may still hold its waker, which must not resume the destroyed
  // task.
  wake_task(wake);
  clock.advance(2000);
  EXPECT_FALSE(returned);
  EXPECT_EQ(veltra::testing::live_task_count(), 0u);
}

TEST(TaskWake, CopiesCompareAsTheSameHandle) {
  TaskWake a;
  TaskWake b = a;
  EXPECT_EQ(a, b);
  // Equality compares the shared state's address, so two new handles differ even with equal
  // contents.
  EXPECT_NE(a, TaskWake());
}

}  // namespace
}  // namespace tavik::task_wake
