/*
 * Tests the hourly credit on a virtual clock that starts 25 minutes into `kHour`, so hours pass by
 * `advance()` alone. `start_from()` lays down a stored pair as an earlier run would have left it.
 * The tests then call the step directly or spawn the endless task in the fixture's scope, and
 * compare the signals with the stored records.
 */
#include "src/ui/brainrot_catalog/lootbox/lootbox_credit.h"

#include <gtest/gtest.h>

#include <optional>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "src/ui/state/user_state_sync/user_state_push.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::lootbox {
namespace {

using local_store::testing::sign_in_as;

constexpr std::uint32_t kMaxCount = 4'294'967'295u;
constexpr std::int64_t kHour = 490'000;  // 2025-11-24T16:00:00Z
constexpr std::int64_t kHourMs = 3'600'000;

// Keeps an absent record apart from a stored 0.
std::optional<std::int64_t> stored(std::string_view key) {
  auto value = app_client_store::get_value<store::I64Value>(key);
  if (!value) return std::nullopt;
  return value->value();
}

void store_i64(std::string_view key, std::int64_t value) {
  store::I64Value record;
  record.set_value(value);
  app_client_store::set_value(key, record);
}

class LootboxCredit : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override {
    // The hourly task never ends by itself, so it is cancelled before the clock moves on and
    // before the account is replaced.
    scope_.cancel_all();
    clock_.advance(1'000);  // no user-state push left waiting
    app_client_store::testing::start_fresh_account();
  }

  // The pair as a previous run left it.
  static void start_from(std::uint32_t count, std::int64_t hour) {
    store_i64(kLootboxCountKey, count);
    store_i64(kLootboxLastUtcHourKey, hour);
    // Drops the values the global signals hold, so that the next read takes them from the records
    // just stored.
    veltra::reset_all_global_signals();
  }
  // This count is the fixture's own cell and not a global signal: `start_from()` does not change
  // it, and tests set it by hand.
  veltra::Signal<std::uint32_t> count() const { return veltra::Signal<std::uint32_t>(count_.ref()); }

  // 25 minutes into kHour.
  veltra::testing::VirtualClock clock_{kHour * kHourMs + 1'500'000};
  veltra::detail::OwnedCell<std::uint32_t> count_{0u};
  veltra::TaskScope scope_;
};

// The record is a signed 64-bit number but the count an unsigned 32-bit one. 4,294,967,296 and -1
// do not fit and give 0; they are neither wrapped nor cut to the nearest limit.
TEST_F(LootboxCredit, TheInitialCountIsTheStoredOneWhenItFitsInThirtyTwoBits) {
  struct Case {
    const char* what;
    std::optional<std::int64_t> stored;
    std::uint32_t count;
  } cases[] = {
      {"absent", std::nullopt, 0},    {"some", 12, 12},    {"the largest", 4'294'967'295, kMaxCount},
      {"one more", 4'294'967'296, 0}, {"negative", -1, 0},
  };
  for (const Case& c : cases) {
    app_client_store::testing::start_fresh_account();
    if (c.stored) store_i64(kLootboxCountKey, *c.stored);
    EXPECT_EQ(initial_lootbox_count(), c.count) << c.what;
  }
  app_client_store::detail::put_bytes(kLootboxCountKey, "\x08");  // cut short
  EXPECT_EQ(initial_lootbox_count(), 0u) << "undecodable";

  EXPECT_EQ(LOOTBOX_LAST_UTC_HOUR.peek(), 0) << "never credited";
  start_from(0, kHour - 2);
  EXPECT_EQ(LOOTBOX_LAST_UTC_HOUR.peek(), kHour - 2);
}

// Only a last hour before the current one brings a box, and only one: five missed hours turn 4
// into 5. A last hour ahead of the clock stays, so setting a clock back earns nothing. At the
// largest count the hour still moves on.
TEST_F(LootboxCredit, AStepCreditsOneBoxOnceTheHourIsNew) {
  sign_in_as("tavikaccountid7", "token");
  struct Case {
    const char* what;
    std::uint32_t count;
    std::int64_t last_hour;
    std::uint32_t count_after;
    std::int64_t hour_after;
  } cases[] = {
      {"the current hour", 4, kHour, 4, kHour},
      {"an hour the clock has not reached", 4, kHour + 1, 4, kHour + 1},
      {"the hour before", 4, kHour - 1, 5, kHour},
      {"five hours missed", 4, kHour - 5, 5, kHour},
      {"never credited", 0, 0, 1, kHour},
      {"the largest count", kMaxCount, kHour - 1, kMaxCount, kHour},
  };
  for (const Case& c : cases) {
    start_from(c.count, c.last_hour);
    count().set(c.count);
    lootbox_credit_step(count());
    EXPECT_EQ(count().peek(), c.count_after) << c.what;
    EXPECT_EQ(LOOTBOX_LAST_UTC_HOUR.peek(), c.hour_after) << c.what;
    // Where no step is due, these are the values `start_from()` stored, unchanged.
    EXPECT_EQ(stored(kLootboxCountKey), c.count_after) << c.what;
    EXPECT_EQ(stored(kLootboxLastUtcHourKey), c.hour_after) << c.what;
  }
}

TEST_F(LootboxCredit, SignedOutNeitherTheStepNorTheHourlyTaskCredits) {
  start_from(4, kHour - 1);
  count().set(4);
  lootbox_credit_step(count());
  EXPECT_EQ(count().peek(), 4u);
  // The hour stays behind as well, so the box is still due once somebody signs in.
  EXPECT_EQ(LOOTBOX_LAST_UTC_HOUR.peek(), kHour - 1);

  scope_.spawn(lootbox_credit_task(count()));
  // Passes three full hours, so the task wakes three times and finds no session each time.
  clock_.advance(3 * kHourMs);
  EXPECT_EQ(count().peek(), 4u);
  EXPECT_EQ(LOOTBOX_LAST_UTC_HOUR.peek(), kHour - 1);
  EXPECT_EQ(stored(kLootboxCountKey), 4) << "nothing stored for nobody";

  sign_in_as("tavikaccountid7", "token");
  // The clock goes from 25 minutes into `kHour` + 3 to 25 minutes into `kHour` + 4 and passes one
  // full hour. That single step gives one box for all the hours since `kHour` - 1.
  clock_.advance(kHourMs);
  EXPECT_EQ(count().peek(), 5u) << "the loop kept running";
  EXPECT_EQ(LOOTBOX_LAST_UTC_HOUR.peek(), kHour + 4);
}

TEST_F(LootboxCredit, StoringThePairAsksForAUserStatePush) {
  user_state_sync::USER_STATE_HYDRATED.set(true);
  store_lootbox_state(9, kHour);
  EXPECT_EQ(stored(kLootboxCountKey), 9);
  EXPECT_EQ(stored(kLootboxLastUtcHourKey), kHour);
  // Compared with the number before, so pushes from earlier tests do not matter. Two records are
  // stored, yet only one push falls due.
  const std::size_t before = user_state_sync::testing::user_state_pushes_due();
  clock_.advance(user_state_sync::kUserStatePushDelayMs);
  EXPECT_EQ(user_state_sync::testing::user_state_pushes_due(), before + 1);
}

TEST_F(LootboxCredit, TheTaskStepsOnFullHoursOneBoxEach) {
  sign_in_as("tavikaccountid7", "token");
  // Two below the top, so the third step meets the limit. The last hour lies three back, so a step
  // at the start would show.
  start_from(kMaxCount - 2, kHour - 3);
  count().set(kMaxCount - 2);
  scope_.spawn(lootbox_credit_task(count()));
  veltra::testing::run_until_idle();
  EXPECT_EQ(count().peek(), kMaxCount - 2) << "no step at the start";

  // 3,600,000 - 1,500,000 - 1 = 2,099,999 ms leaves the clock one millisecond short of the hour.
  clock_.advance(kHourMs - 1'500'000 - 1);
  EXPECT_EQ(count().peek(), kMaxCount - 2);
  clock_.advance(1);  // kHour + 1, 00:00
  EXPECT_EQ(count().peek(), kMaxCount - 1) << "three hours missed, one box";
  EXPECT_EQ(LOOTBOX_LAST_UTC_HOUR.peek(), kHour + 1);

  // Woken right on the hour: the next wake is a full hour later.
  clock_.advance(kHourMs - 1);
  // A task that worked out a sleep of zero on the full hour would have stepped again by now.
  EXPECT_EQ(count().peek(), kMaxCount - 1);
  clock_.advance(1);
  EXPECT_EQ(count().peek(), kMaxCount);
  clock_.advance(kHourMs);
  EXPECT_EQ(count().peek(), kMaxCount) << "the count stays at the top";
  EXPECT_EQ(LOOTBOX_LAST_UTC_HOUR.peek(), kHour + 3) << "while the hour advances";
  EXPECT_EQ(stored(kLootboxLastUtcHourKey), kHour + 3);
}

}  // namespace
}  // namespace tavik::lootbox
