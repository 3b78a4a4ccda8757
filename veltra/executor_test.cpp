/*
 * Drives the real default GLib main context to check when queued tasks and posted functions run,
 * and how holds delay them. Each test spawns tasks or posts functions that append to a log, turns
 * the loop, then compares the log's order. A turn runs posts first, then the resumptions already
 * queued, then whatever those posted, unless a hold began meanwhile.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "veltra/executor.h"
#include "veltra/main_thread.h"
#include "veltra/spawn.h"
#include "veltra/task.h"
#include "veltra/testing/run.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

// Turns of the loop that wait for nothing: whatever may run now runs.
void turn_loop(int turns = 20) {
  // FALSE keeps an iteration from blocking, so a held queue makes this return quickly instead of
  // sleeping until the cap.
  for (int i = 0; i < turns; ++i) g_main_context_iteration(g_main_context_default(), FALSE);
}

// `what` is taken by value because the body runs only on a later turn, when the caller's temporary
// is gone.
Task<void> note(std::vector<std::string>& log, std::string what) {
  log.push_back(std::move(what));
  co_return;
}

TEST(PostToMain, WhatATurnPostsRunsBeforeItEndsAndWhatThatQueuesWaits) {
  TaskScope scope;
  std::vector<std::string> log;
  scope.spawn([&]() -> Task<void> {
    log.push_back("task");
    post_to_main([&] {
      log.push_back("posted by the task");
      post_to_main([&] { log.push_back("posted by the post"); });
      scope.spawn(note(log, "spawned by the post"));
    });
    co_return;
  });
  while (log.empty()) g_main_context_iteration(g_main_context_default(), FALSE);
  // One turn logs both entries: the post runs in the closing pass. That pass happens once, so the
  // nested post and the spawned task wait.
  EXPECT_EQ(log, (std::vector<std::string>{"task", "posted by the task"}));
  g_main_context_iteration(g_main_context_default(), FALSE);
  EXPECT_EQ(log, (std::vector<std::string>{"task", "posted by the task", "posted by the post",
                                           "spawned by the post"}));
}

TEST(PostToMain, AHoldTakenDuringATurnKeepsWhatTheTurnPosted) {
  TaskScope scope;
  std::vector<std::string> log;
  std::optional<WorkHold> hold;
  scope.spawn([&]() -> Task<void> {
    log.push_back("task");
    // Taken inside the resumption, so the turn's closing pass sees the hold and leaves the post
    // queued.
    hold.emplace(hold_queued_work(10s));
    post_to_main([&] { log.push_back("posted"); });
    co_return;
  });
  turn_loop();
  EXPECT_EQ(log, (std::vector<std::string>{"task"}));
  hold.reset();
  turn_loop();
  EXPECT_EQ(log, (std::vector<std::string>{"task", "posted"}));
}

TEST(WorkHold, QueuedWorkWaitsForTheReleaseAndKeepsItsOrder) {
  TaskScope scope;
  std::vector<std::string> log;
  scope.spawn(note(log, "queued before"));
  WorkHold hold = hold_queued_work(10s);
  scope.spawn(note(log, "queued during"));
  // Joining first guarantees the post is queued before the loop turns, and exercises posting from
  // another thread.
  std::thread([&] { post_to_main([&] { log.push_back("posted"); }); }).join();
  bool idle_ran = false;
  // An idle source has lower priority than the dispatch source, so it runs here only because held
  // work does not report itself ready.
  g_idle_add(
      [](gpointer ran) -> gboolean {
        *static_cast<bool*>(ran) = true;
        return G_SOURCE_REMOVE;
      },
      &idle_ran);

  turn_loop();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(idle_ran) << "other sources go on during a hold";
  EXPECT_TRUE(detail::queued_work_held());

  hold.release();
  hold.release();
  turn_loop();
  // "posted" comes first although it was queued last, since a turn runs posts before resumptions;
  // the two tasks keep their spawn order.
  EXPECT_EQ(log, (std::vector<std::string>{"posted", "queued before", "queued during"}));
  EXPECT_FALSE(detail::queued_work_held());
}

TEST(WorkHold, TheCapLetsTheWorkGoWithoutARelease) {
  TaskScope scope;
  std::vector<std::string> log;
  // 500ms is far longer than the non-blocking turns below should take, so the log is still empty
  // after them.
  WorkHold forgotten = hold_queued_work(500ms);
  scope.spawn(note(log, "task"));
  turn_loop();
  EXPECT_TRUE(log.empty());
  // The loop sleeps until the cap runs out, then runs the work.
  EXPECT_TRUE(testing::run_until([&] { return !log.empty(); }, 10s));

  // Releasing a hold whose cap has run out touches no later hold.
  WorkHold later = hold_queued_work(10s);
  scope.spawn(note(log, "second"));
  // The expired hold was already dropped from the list; its id matches no other, so `later` stays
  // and the log keeps one entry.
  forgotten.release();
  turn_loop();
  EXPECT_EQ(log.size(), 1u);
  later.release();
  turn_loop();
  EXPECT_EQ(log, (std::vector<std::string>{"task", "second"}));
}

TEST(WorkHold, NestedHoldsLetGoWhenTheLastEnds) {
  TaskScope scope;
  std::vector<std::string> log;
  WorkHold outer = hold_queued_work(10s);
  std::optional<WorkHold> inner(hold_queued_work(10s));
  scope.spawn(note(log, "task"));

  outer.release();
  turn_loop();
  EXPECT_TRUE(log.empty()) << "the inner hold still holds";

  // Moving a hold moves what it holds; the moved-from one releases nothing.
  WorkHold moved = std::move(*inner);
  // The moved-from hold has id 0, so destroying it returns early and the hold now in `moved` stays
  // in effect.
  inner.reset();
  turn_loop();
  EXPECT_TRUE(log.empty());

  // Assigning over a hold releases the one it had.
  moved = WorkHold();
  turn_loop();
  EXPECT_EQ(log, (std::vector<std::string>{"task"}));
}

TEST(WorkHold, RunUntilIdleWaitsOutAHold) {
  TaskScope scope;
  bool ran = false;
  // Nothing releases this hold before the check, so the task can run only after the 50ms cap.
  WorkHold hold = hold_queued_work(50ms);
  scope.spawn([&]() -> Task<void> {
    ran = true;
    co_return;
  });
  testing::run_until_idle();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace veltra
