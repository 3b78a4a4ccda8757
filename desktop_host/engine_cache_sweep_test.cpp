// When the sweep after a sign-out clears the engine's caches again: only
// after the network loads have ended and stayed quiet, twice, within its
// time limit.
#include "desktop_host/engine_cache_sweep.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavik::desktop_host {
namespace {

using Plan = CacheSweepPlan;
using Step = CacheSweepPlan::Step;
using std::chrono::milliseconds;

// The steps of `plan` at every 250 ms from `from` to `to`, as the times of
// its clears (ms after `start`), and whether it ended.
struct Swept {
  std::vector<long> clears;
  bool done = false;
};
Swept tick(Plan& plan, Plan::Clock::time_point start, long from_ms, long to_ms) {
  Swept run;
  for (long ms = from_ms; ms <= to_ms; ms += 250) {
    Step step = plan.next(start + milliseconds(ms));
    if (step == Step::Clear) run.clears.push_back(ms);
    if (step == Step::Done) {
      run.done = true;
      break;
    }
  }
  return run;
}

TEST(CacheSweepPlan, ClearsTwiceAfterQuietSpellsThenEnds) {
  Plan plan;
  const auto t0 = Plan::Clock::time_point{} + std::chrono::hours(1);
  EXPECT_EQ(plan.next(t0), Step::Done) << "no sweep before a sign-out";
  plan.start(t0);
  Swept run = tick(plan, t0, 0, 10000);
  EXPECT_EQ(run.clears, (std::vector<long>{3000, 6000}));
  EXPECT_TRUE(run.done);
  EXPECT_FALSE(plan.active());
}

TEST(CacheSweepPlan, WaitsForTheLoadsRunningAtTheSignOut) {
  Plan plan;
  const auto t0 = Plan::Clock::time_point{} + std::chrono::hours(1);
  plan.load_started(t0 - milliseconds(500));  // the photo the views asked for
  plan.start(t0);
  EXPECT_TRUE(tick(plan, t0, 0, 20000).clears.empty()) << "nothing while the load runs";
  plan.load_ended(t0 + milliseconds(20000));
  Swept run = tick(plan, t0, 20250, 40000);
  EXPECT_EQ(run.clears, (std::vector<long>{23000, 26000}));
  EXPECT_TRUE(run.done);
}

TEST(CacheSweepPlan, ALoadBetweenTheClearsStartsTheCountOver) {
  Plan plan;
  const auto t0 = Plan::Clock::time_point{} + std::chrono::hours(1);
  plan.start(t0);
  EXPECT_EQ(tick(plan, t0, 0, 3000).clears, (std::vector<long>{3000}));
  plan.load_started(t0 + milliseconds(4000));
  plan.load_ended(t0 + milliseconds(4500));
  Swept run = tick(plan, t0, 3250, 20000);
  EXPECT_EQ(run.clears, (std::vector<long>{7500, 10500}));
  EXPECT_TRUE(run.done);
}

TEST(CacheSweepPlan, ALoadThatNeverEndsMeetsTheLimitWithOneLastClear) {
  Plan plan;
  const auto t0 = Plan::Clock::time_point{} + std::chrono::hours(1);
  plan.load_started(t0);
  plan.start(t0);
  const long limit = std::chrono::duration_cast<milliseconds>(Plan::kLimit).count();
  Swept run = tick(plan, t0, 0, limit + 1000);
  EXPECT_EQ(run.clears, (std::vector<long>{limit}));
  EXPECT_TRUE(run.done);
  EXPECT_EQ(plan.running_loads(), 1);
  // The page went with its loads: a later sweep is not held up by them.
  plan.loads_lost(t0 + milliseconds(limit + 2000));
  plan.start(t0 + milliseconds(limit + 2000));
  EXPECT_EQ(tick(plan, t0, limit + 2000, limit + 9000).clears,
            (std::vector<long>{limit + 5000, limit + 8000}));
}

}  // namespace
}  // namespace tavik::desktop_host
