/*
 * Checks the day arithmetic on fixed values, then runs the midnight task under a virtual clock
 * that also sets the wall time. Each task test starts at a chosen moment, stops one millisecond
 * before the expected wake to see nothing new written, then steps over it.
 */
#include "src/ui/app_background/background_loops/utc_day.h"

#include <gtest/gtest.h>

#include "veltra/spawn.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::background_loops {
namespace {

constexpr std::int64_t kMidnight = 1767225600;  // 2026-01-01T00:00:00Z

// The negative rows tell floor from truncation: -1 / 86,400 truncates to day 0, but the floor is
// day -1, which starts at -86,400.
TEST(UtcDayStart, FloorsToTheDay) {
  struct Case {
    std::int64_t seconds;
    std::int64_t day;
  } cases[] = {
      {0, 0},
      {86'399, 0},
      {86'400, 86'400},
      {-1, -86'400},
      {-86'400, -86'400},
      {kMidnight, kMidnight},
      {kMidnight - 1, kMidnight - 86'400},
  };
  for (const Case& c : cases) EXPECT_EQ(utc_day_start(c.seconds), c.day) << c.seconds;
}

class UtcMidnight : public ::testing::Test {
 protected:
  void TearDown() override { scope_.cancel_all(); }

  void start(std::int64_t wall_ms) {
    // The clock must exist before the day is read and the task spawned, since both take the time
    // from it.
    clock_.emplace(wall_ms);
    day_ = current_utc_day_start();
    scope_.spawn(utc_midnight_task(veltra::Signal<std::int64_t>(cell_.ref())));
    veltra::testing::run_until_idle();
  }
  std::int64_t written() const { return veltra::Signal<std::int64_t>(cell_.ref()).peek(); }

  std::optional<veltra::testing::VirtualClock> clock_;
  std::int64_t day_ = 0;
  // Starts at -1, which is no day's start, so it stands for "nothing written yet".
  veltra::detail::OwnedCell<std::int64_t> cell_{std::int64_t{-1}};
  veltra::TaskScope scope_;
};

TEST_F(UtcMidnight, AMomentBeforeMidnightSleepsASecondThenWritesTheNewDay) {
  // 200 ms before midnight floors to the second kMidnight - 1, so the delta is -86,399 s and the
  // sleep 1,000 ms.
  start(kMidnight * 1000 - 200);
  EXPECT_EQ(day_, kMidnight - 86'400);
  clock_->advance(200);
  EXPECT_EQ(written(), -1) << "the wait is at least 1000 ms, not the 200 ms left";
  clock_->advance(799);
  EXPECT_EQ(written(), -1);
  clock_->advance(1);
  EXPECT_EQ(written(), kMidnight);

  // Woken at 00:00:00.800, it counts from whole seconds: a full day again.
  clock_->advance(86'400'000 - 1);
  EXPECT_EQ(written(), kMidnight);
  clock_->advance(1);
  EXPECT_EQ(written(), kMidnight + 86'400);
}

TEST_F(UtcMidnight, ExactlyAtMidnightItWaitsAFullDay) {
  start(kMidnight * 1000);
  EXPECT_TRUE(clock_->has_timer_due_in(86'400'000));
  clock_->advance(86'400'000 - 1);
  EXPECT_EQ(written(), -1);
  clock_->advance(1);
  EXPECT_EQ(written(), kMidnight + 86'400);
}

TEST_F(UtcMidnight, MidDayWaitsForTheNextMidnight) {
  start((kMidnight + 3600) * 1000);
  // An hour into the day the delta is -3,600 s, which leaves a sleep of 82,800 s.
  clock_->advance((86'400 - 3600) * 1000 - 1);
  EXPECT_EQ(written(), -1);
  clock_->advance(1);
  EXPECT_EQ(written(), kMidnight + 86'400);
}

}  // namespace
}  // namespace tavik::background_loops
