/*
 * Runs small coroutine tasks against Notify and Latch and checks when their waits return.
 * VirtualClock moves time by hand, so the expected return times are exact, and run_until_idle()
 * lets woken tasks resume. ManualTimers takes the clock's place where a test needs the gap between
 * a timer firing and its task resuming.
 */
#include "veltra/notify.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "veltra/latch.h"
#include "veltra/spawn.h"
#include "veltra/task.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace veltra {
namespace {

using testing::run_until_idle;
using testing::VirtualClock;

constexpr Millis kDelay{1000};

// A loop that records the virtual time at which each wait returns.
struct Loop {
  Notify wake;
  std::vector<std::int64_t> returns;

  void start(TaskScope& scope) {
    scope.spawn([this]() -> Task<void> {
      for (;;) {
        co_await wake.wait_or_timeout(kDelay);
        returns.push_back(monotonic_ms());
      }
    });
  }
};

TEST(Notify, WaitRunsToItsDelayWithoutAWake) {
  VirtualClock clock;
  TaskScope scope;
  Loop loop;
  loop.start(scope);
  clock.advance(999);
  EXPECT_TRUE(loop.returns.empty());
  clock.advance(1);
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{1000}));
}

TEST(Notify, WakeReleasesTheWaitingTaskAndCancelsItsTimer) {
  VirtualClock clock;
  TaskScope scope;
  Loop loop;
  loop.start(scope);
  clock.advance(300);
  ASSERT_EQ(clock.pending_timers(), 1u);

  loop.wake.notify();
  // notify() only queues the resumption; the loop has to run before the return is recorded.
  run_until_idle();
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{300}));
  // Only the next wait's timer is left; the woken wait's timer is gone.
  EXPECT_EQ(clock.pending_timers(), 1u);
  // The second wait began at 300, so its delay ends at 1300.
  clock.advance(1000);
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{300, 1300}));
}

TEST(Notify, WakeBeforeTheFirstWaitIsNotLost) {
  VirtualClock clock;
  TaskScope scope;
  Loop loop;
  // Nobody waits yet, so the wake is kept and await_ready() takes it: the first wait returns at 0
  // without starting a timer, and the second runs its full 1000 ms.
  loop.wake.notify();
  loop.start(scope);
  run_until_idle();
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{0}));
  clock.advance(1000);
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{0, 1000}));
}

TEST(Notify, TwoWakesBeforeTheLoopWaitsReleaseOneWait) {
  VirtualClock clock;
  TaskScope scope;
  Loop loop;
  loop.wake.notify();
  // The limit is 1, so this wake counts with the first, and the second wait finds nothing to take.
  loop.wake.notify();
  loop.start(scope);
  run_until_idle();
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{0}));
  clock.advance(999);
  EXPECT_EQ(loop.returns.size(), 1u);
  clock.advance(1);
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{0, 1000}));
}

TEST(Notify, TwoWakesWhileWaitingReleaseOneWait) {
  VirtualClock clock;
  TaskScope scope;
  Loop loop;
  loop.start(scope);
  clock.advance(100);
  // The first wake raises kept_ to 1 and empties parked_; the second finds the limit reached and
  // nobody parked. await_resume() takes the one kept wake, so the next wait sleeps until 1100.
  loop.wake.notify();
  loop.wake.notify();
  run_until_idle();
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{100}));
  clock.advance(1000);
  EXPECT_EQ(loop.returns, (std::vector<std::int64_t>{100, 1100}));
}

// Timers that fire only when the test says so, and without running the loop.
class ManualTimers final : public TimerDriver {
 public:
  ManualTimers() : previous_(set_timer_driver(this)) {}
  ~ManualTimers() override { set_timer_driver(previous_); }
  std::int64_t monotonic_ms() override { return 0; }
  std::int64_t wall_clock_unix_ms() override { return 0; }
  TimerId start(Millis, Waker waker) override {
    TimerId id = new_id();
    timers_.emplace(id, std::move(waker));
    return id;
  }
  void cancel(TimerId id) override { timers_.erase(id); }
  std::size_t pending() const { return timers_.size(); }
  void fire_all() {
    // The map is emptied before the wakers are called, so a timer started or cancelled meanwhile
    // cannot disturb the iteration.
    auto due = std::exchange(timers_, {});
    for (auto& [id, waker] : due) waker.wake();
  }

 private:
  std::map<TimerId, Waker> timers_;
  TimerDriver* previous_;
};

TEST(Notify, WakeBetweenTheTimerAndTheResumptionEndsOnlyThatWait) {
  ManualTimers timers;
  TaskScope scope;
  Notify wake;
  int returns = 0;
  scope.spawn([&]() -> Task<void> {
    for (;;) {
      co_await wake.wait_or_timeout(kDelay);
      ++returns;
    }
  });
  run_until_idle();
  timers.fire_all();  // the task is queued, not yet run
  // Raises kept_ to 1 although the timer has already queued the task. await_resume() takes this
  // wake; otherwise the next wait would return at once and make returns 2.
  wake.notify();
  run_until_idle();
  EXPECT_EQ(returns, 1);
  EXPECT_EQ(timers.pending(), 1u);  // the next wait sleeps
  timers.fire_all();
  run_until_idle();
  EXPECT_EQ(returns, 2);
}

TEST(Notify, DestroyedWaitCancelsItsTimerAndAWakeAfterwardsIsHarmless) {
  VirtualClock clock;
  Notify wake;
  bool returned = false;
  {
    TaskScope scope;
    scope.spawn([&]() -> Task<void> {
      co_await wake.wait_or_timeout(kDelay);
      returned = true;
    });
    run_until_idle();
    EXPECT_EQ(clock.pending_timers(), 1u);
  }
  EXPECT_EQ(clock.pending_timers(), 0u);
  // The destroyed wait did not clear parked_, so this calls wake() on its old waker, which must do
  // nothing.
  wake.notify();
  clock.advance(2000);
  EXPECT_FALSE(returned);
  EXPECT_EQ(testing::live_task_count(), 0u);
}

// Counting: every wake releases one wait, kept or not.
TEST(Notify, ACountingNotifyReleasesOneWaitPerWake) {
  Notify writes(SIZE_MAX);
  TaskScope scope;
  int returns = 0;
  writes.notify();
  writes.notify();
  scope.spawn([&]() -> Task<void> {
    for (;;) {
      co_await writes.wait();
      ++returns;
    }
  });
  run_until_idle();
  EXPECT_EQ(returns, 2);
  EXPECT_EQ(writes.kept(), 0u);
  // With the task parked, the two wakes raise kept_ to 2. The resumed wait takes one in
  // await_resume(), the next takes the other in await_ready(), and returns goes from 2 to 4.
  writes.notify();
  writes.notify();  // before the woken wait has resumed
  run_until_idle();
  EXPECT_EQ(returns, 4);
}

TEST(Latch, SettingReleasesEveryWaiterAndLaterWaitsPassAtOnce) {
  Latch ready;
  TaskScope scope;
  int released = 0;
  auto waiter = [&]() -> Task<void> {
    co_await ready.wait();
    ++released;
  };
  scope.spawn(waiter);
  scope.spawn(waiter);
  {
    TaskScope gone;  // a destroyed waiter is not resumed
    gone.spawn(waiter);
    run_until_idle();
  }
  EXPECT_EQ(released, 0);
  // The destroyed waiter's waker is still in the latch's list, so set() calls wake() on it too.
  ready.set();
  run_until_idle();
  EXPECT_EQ(released, 2);
  // The flag is set, so await_ready() is true and this task passes without being parked.
  scope.spawn(waiter);
  run_until_idle();
  EXPECT_EQ(released, 3);
  EXPECT_EQ(testing::live_task_count(), 0u);
}

}  // namespace
}  // namespace veltra
