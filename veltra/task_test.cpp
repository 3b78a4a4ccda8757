/*
 * Drives coroutine tasks, sleeps, pool jobs and posts to the main thread, and checks when each
 * runs, ends or is dropped. Spawned work does not move by itself: a typical case spawns, then
 * turns the loop with run_until_idle, run_until, run_task or a clock's advance, and then reads
 * locals that the tasks wrote by reference. With a VirtualClock alive, sleeps end as advance moves
 * its time; without one they take real time. Live task and pending timer counts show that a frame
 * is gone, which a body that merely failed to resume would not prove.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "veltra/blocking.h"
#include "veltra/main_thread.h"
#include "veltra/spawn.h"
#include "veltra/task.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/time.h"

namespace veltra {
namespace {

using testing::run_until_idle;
using testing::VirtualClock;

Task<int> add_later(int a, int b) {
  co_await sleep(10);
  co_return a + b;
}

TEST(Task, IsLazyAndReturnsItsValueWhenAwaited) {
  bool started = false;
  auto make = [&]() -> Task<int> {
    started = true;
    co_return 7;
  };
  // The call only builds the frame, which stops at its initial suspend. The body reaches `started`
  // through the closure, so `make` has to outlive the await.
  Task<int> t = make();
  EXPECT_FALSE(started);
  EXPECT_EQ(testing::run_task(std::move(t)), 7);
  EXPECT_TRUE(started);
}

TEST(Task, PropagatesExceptionsToTheAwaiter) {
  auto failing = []() -> Task<int> {
    throw std::runtime_error("boom");
    // Never reached, but a co_return is what makes the lambda a coroutine. Without it the throw
    // would leave the call itself and never pass through a promise.
    co_return 0;
  };
  auto outer = [&]() -> Task<std::string> {
    try {
      // The promise stored the exception when the body threw; resuming this await rethrows it
      // here, inside the try.
      co_await failing();
    } catch (const std::runtime_error& e) {
      co_return std::string(e.what());
    }
    co_return "";
  };
  EXPECT_EQ(testing::run_task(outer()), "boom");
}

TEST(Spawn, StartsOnTheNextLoopTurnNotInline) {
  TaskScope scope;
  std::vector<std::string> log;
  scope.spawn([&]() -> Task<void> {
    log.push_back("task");
    co_return;
  });
  log.push_back("after spawn");
  run_until_idle();
  EXPECT_EQ(log, (std::vector<std::string>{"after spawn", "task"}));
  EXPECT_EQ(scope.live_count(), 0u);
}

TEST(Spawn, ScopedTaskIsDestroyedWithItsOwnerWhileDetachedOneFinishes) {
  VirtualClock clock;
  bool scoped_done = false, detached_done = false, scoped_frame_alive = false;
  // Tracks the frame, not the body's progress: the destructor runs whether the body ends or the
  // suspended frame is destroyed.
  struct Alive {
    bool* flag;
    explicit Alive(bool* f) : flag(f) { *flag = true; }
    ~Alive() { *flag = false; }
  };
  {
    TaskScope scope;
    scope.spawn([&]() -> Task<void> {
      Alive alive(&scoped_frame_alive);
      co_await sleep(100);
      scoped_done = true;
    });
    spawn_detached([&]() -> Task<void> {
      co_await sleep(100);
      detached_done = true;
    });
    // Starts both tasks and stops halfway through their sleeps, so the scope closes over a
    // suspended frame with a timer pending.
    clock.advance(50);
    EXPECT_TRUE(scoped_frame_alive);
    EXPECT_EQ(clock.pending_timers(), 2u);
  }
  // The scope is gone: its frame was destroyed and its timer cancelled.
  EXPECT_FALSE(scoped_frame_alive);
  // The timer left is the detached task's, due at 100; the next advance takes the clock to 150.
  EXPECT_EQ(clock.pending_timers(), 1u);
  clock.advance(100);
  EXPECT_FALSE(scoped_done);
  EXPECT_TRUE(detached_done);
  EXPECT_EQ(testing::live_task_count(), 0u);
}

TEST(Spawn, TaskCancellingItselfIsDestroyedWhenItSuspends) {
  VirtualClock clock;
  TaskScope scope;
  bool after = false;
  TaskId id = 0;
  // The body reads `id` by reference. That works because spawn never runs it inline, so the
  // assignment is done before the body starts.
  id = scope.spawn([&]() -> Task<void> {
    // The frame is still running here, so it cannot be destroyed yet; that happens at the sleep
    // below, its first suspension.
    scope.cancel(id);
    co_await sleep(1);
    after = true;
  });
  clock.advance(10);
  EXPECT_FALSE(after);
  EXPECT_EQ(scope.live_count(), 0u);
  EXPECT_EQ(testing::live_task_count(), 0u);
}

TEST(Spawn, EndAllTasksDestroysScopedAndDetachedOnesAndWhatTheirFramesStart) {
  VirtualClock clock;
  int frames_alive = 0;
  bool resumed = false;
  struct Alive {
    int* count;
    explicit Alive(int* c) : count(c) { ++*count; }
    ~Alive() { --*count; }
  };
  // A frame whose destruction starts another task: that one ends as well.
  struct SpawnsOnDestroy {
    ~SpawnsOnDestroy() {
      // Runs in the middle of end_all_tasks, so a sweep over only the tasks known at its start
      // would leave this one alive.
      spawn_detached([]() -> Task<void> { co_await sleep(5); });
    }
  };
  TaskScope scope;
  scope.spawn([&]() -> Task<void> {
    Alive alive(&frames_alive);
    co_await sleep(100);
    resumed = true;
  });
  spawn_detached([&]() -> Task<void> {
    Alive alive(&frames_alive);
    SpawnsOnDestroy spawns;
    co_await sleep(100);
    resumed = true;
  });
  // Both bodies must reach their sleep first: a task that has not started holds no Alive yet, and
  // the counts below would prove nothing.
  clock.advance(10);
  ASSERT_EQ(frames_alive, 2);

  end_all_tasks();
  EXPECT_EQ(frames_alive, 0);
  EXPECT_EQ(scope.live_count(), 0u);
  EXPECT_EQ(testing::live_task_count(), 0u);
  EXPECT_EQ(clock.pending_timers(), 0u);
  clock.advance(200);
  EXPECT_FALSE(resumed);
}

// What a test leaves behind ends with it: a task queued but not yet run and
// one waiting on a timer; one started before the mark lives on.
TEST(Spawn, EndTasksSinceEndsOnlyTheLaterOnes) {
  VirtualClock clock;
  bool earlier_resumed = false;
  int later_runs = 0;
  spawn_detached([&]() -> Task<void> {
    co_await sleep(100);
    earlier_resumed = true;
  });
  clock.advance(1);
  const std::size_t before = testing::live_task_count();
  // Ids only grow, so this mark separates the task above from those spawned below.
  const TaskId first = testing::next_task_id();
  spawn_detached([&]() -> Task<void> {
    co_await sleep(50);
    ++later_runs;
  });
  // Takes the first later task to its sleep. No loop turn follows the next spawn, so that one is
  // still queued when the tasks are ended.
  clock.advance(1);
  spawn_detached([&]() -> Task<void> {
    ++later_runs;
    co_return;
  });
  ASSERT_EQ(testing::live_task_count(), before + 2);

  testing::end_tasks_since(first);
  EXPECT_EQ(testing::live_task_count(), before);
  // From 2 to 202, past both the earlier deadline at 100 and the ended task's at 51.
  clock.advance(200);
  EXPECT_EQ(later_runs, 0);
  EXPECT_TRUE(earlier_resumed);
}

TEST(Spawn, FreeSpawnUsesTheEnteredScope) {
  TaskScope scope;
  {
    // The guard only chooses the scope for free spawn calls. The task belongs to `scope` and stays
    // there after the guard is gone.
    TaskScope::Enter enter(scope);
    spawn([]() -> Task<void> { co_await sleep(1000); });
  }
  EXPECT_EQ(scope.live_count(), 1u);
  // The loop has not turned, so this destroys a task whose body never started.
  scope.cancel_all();
  EXPECT_EQ(scope.live_count(), 0u);
}

TEST(SpawnDeathTest, FreeSpawnOutsideAScopeStops) {
  EXPECT_DEATH(spawn([]() -> Task<void> { co_return; }()), "spawn called outside a task scope");
}

TEST(Spawn, ExceptionEndsOnlyThatTask) {
  TaskScope scope;
  bool other = false;
  scope.spawn([]() -> Task<void> {
    throw std::runtime_error("task failure");
    co_return;
  });
  scope.spawn([&]() -> Task<void> {
    other = true;
    co_return;
  });
  run_until_idle();
  EXPECT_TRUE(other);
  EXPECT_EQ(scope.live_count(), 0u);
}

TEST(Sleep, VirtualClockFiresTimersInDeadlineOrder) {
  VirtualClock clock;
  TaskScope scope;
  std::vector<int> order;
  for (int ms : {300, 100, 200, 100}) {
    // Values go in as parameters, which are copied into the coroutine's frame. Captures would
    // dangle, since the lambda is called here and its closure dies with the statement.
    scope.spawn([](int ms, std::vector<int>* order) -> Task<void> {
      co_await sleep(ms);
      order->push_back(ms);
    }(ms, &order));
  }
  clock.advance(150);
  EXPECT_EQ(order, (std::vector<int>{100, 100}));
  clock.advance(1000);
  EXPECT_EQ(order, (std::vector<int>{100, 100, 200, 300}));
  EXPECT_EQ(clock.monotonic_ms(), 1150);
}

TEST(Sleep, ChainedSleepsProgressWithinOneAdvance) {
  VirtualClock clock;
  TaskScope scope;
  int rounds = 0;
  scope.spawn([&]() -> Task<void> {
    // Ends only by destruction. `scope` is declared after `clock` and so goes first, dropping the
    // last sleep while the clock still exists.
    for (;;) {
      co_await sleep(500);
      ++rounds;
    }
  });
  // Deadlines fall at 500, 1000, 1500, 2000 and 2500, so 2499 covers four. Each new sleep must
  // count from the moment the previous one fired; counted from the end of the advance, only one
  // round would run.
  clock.advance(2499);
  EXPECT_EQ(rounds, 4);
  clock.advance(1);
  EXPECT_EQ(rounds, 5);
}

TEST(Sleep, RealTimersFire) { EXPECT_EQ(testing::run_task(add_later(2, 3)), 5); }

TEST(Blocking, ResultResumesOnTheMainThread) {
  auto t = []() -> Task<bool> {
    std::thread::id worker = co_await blocking([] { return std::this_thread::get_id(); });
    co_return worker != std::this_thread::get_id() && is_main_thread();
  };
  EXPECT_TRUE(testing::run_task(t()));
}

TEST(Blocking, RethrowsAndSupportsVoid) {
  auto t = []() -> Task<std::string> {
    int side = 0;
    // `side` lives in the suspended coroutine's frame, so the worker may write it by reference
    // while the await lasts.
    co_await blocking([&side] { side = 4; });
    try {
      co_await blocking([]() -> int { throw std::runtime_error("disk"); });
    } catch (const std::exception& e) {
      co_return std::to_string(side) + e.what();
    }
    co_return "";
  };
  EXPECT_EQ(testing::run_task(t()), "4disk");
}

TEST(Blocking, DestroyedTaskDropsTheResult) {
  // Outside the block because the job keeps reading it after the scope and its task are gone.
  std::atomic<bool> release{false};
  bool resumed = false;
  {
    TaskScope scope;
    scope.spawn([&]() -> Task<void> {
      co_await blocking([&] {
        while (!release.load()) std::this_thread::yield();
      });
      resumed = true;
    });
    // Waits until the job is in flight; otherwise the scope could close on a task that never
    // reached its await.
    testing::run_until([&] { return testing::blocking_jobs_in_flight() == 1; });
  }
  release = true;
  run_until_idle();
  EXPECT_FALSE(resumed);
}

// The pool starts workers as jobs need them: a job that waits for another
// one to start only finishes if a second worker starts while it is busy.
TEST(Blocking, JobsThatWaitForEachOtherRunSideBySide) {
  std::mutex mutex;
  std::condition_variable arrived_cv;
  int arrived = 0;
  std::atomic<int> met{0};
  auto meet = [&] {
    std::unique_lock lock(mutex);
    ++arrived;
    arrived_cv.notify_all();
    // Waiting releases the mutex, which lets the other job in. With a single worker the first job
    // would time out at arrived 1 and only the second would see 2, leaving `met` at 1.
    if (arrived_cv.wait_for(lock, std::chrono::seconds(10), [&] { return arrived == 2; })) ++met;
  };
  run_on_pool(meet);
  run_on_pool(meet);
  testing::run_until([&] { return testing::blocking_jobs_in_flight() == 0; });
  EXPECT_EQ(met.load(), 2);
}

// Each round finds the started workers waiting: a new job must wake one.
TEST(Blocking, EveryJobOfBurstsFromSeveralThreadsRuns) {
  std::atomic<int> ran{0};
  for (int round = 1; round <= 10; ++round) {
    std::vector<std::thread> submitters;
    for (int t = 0; t < 4; ++t) {
      submitters.emplace_back([&] {
        for (int i = 0; i < 25; ++i) run_on_pool([&] { ++ran; });
      });
    }
    // All 4 x 25 jobs must be submitted before the in-flight count is read, or a zero could come
    // between two submissions. Round 3 then ends at 300.
    for (auto& submitter : submitters) submitter.join();
    ASSERT_TRUE(testing::run_until([&] { return testing::blocking_jobs_in_flight() == 0; }));
    ASSERT_EQ(ran.load(), round * 100);
  }
}

TEST(PostToMain, RunsFromOtherThreadsInOrderOnTheMainThread) {
  std::vector<int> seen;
  bool all_main = true;
  std::thread t([&] {
    for (int i = 0; i < 100; ++i)
      post_to_main([&, i] {
        // `seen` and `all_main` need no lock: the posting thread never touches them.
        seen.push_back(i);
        all_main = all_main && is_main_thread();
      });
  });
  t.join();
  run_until_idle();
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
  EXPECT_TRUE(all_main);
}

TEST(MainThreadDeathTest, MainThreadOnlyCallsStopOffTheMainThread) {
  EXPECT_DEATH(
      {
        std::thread t([] { assert_main_thread("store write"); });
        t.join();
      },
      "store write called off the main thread");
}

}  // namespace
}  // namespace veltra
