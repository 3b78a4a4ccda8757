/*
 * Runs the age, date and clock texts against a virtual clock, with cases on both sides of each
 * limit where a text changes unit. The keys and the next-change ages are checked against the texts
 * themselves, so the three cannot drift apart unnoticed. Instants near the 64-bit limits exercise
 * the overflow paths.
 */
#include "src/ui/state/device_time/time_texts.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/state/device_time/device_time.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::device_time {
namespace {

constexpr std::int64_t kNow = 1'767'225'600;  // 2026-01-01T00:00:00Z
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// The clock starts at kNow for each test, and a test that moves it affects only itself, since
// gtest builds a new fixture object per test.
class TimeTexts : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
  // Half a second past kNow: ages count whole seconds of now.
  veltra::testing::VirtualClock clock_{kNow * 1000 + 500};
};

// Each limit is tested with the last age before it and the first age at it. The date case is three
// days before January 1, 2026, hence December 29.
TEST_F(TimeTexts, AgeTextsByHowLongAgo) {
  struct Case {
    std::int64_t age;
    const char* text;
  } cases[] = {
      {0, "1 second ago"},       {1, "1 second ago"},    {2, "2 seconds ago"},      {59, "59 seconds ago"},
      {60, "1 min ago"},         {119, "1 min ago"},     {120, "2 mins ago"},       {3'599, "59 mins ago"},
      {3'600, "1 hour ago"},     {7'199, "1 hour ago"},  {7'200, "2 hours ago"},    {86'399, "23 hours ago"},
      {86'400, "1 day ago"},     {172'799, "1 day ago"}, {172'800, "2 days ago"},   {259'199, "2 days ago"},
      {259'200, "Dec 29, 2025"}, {-1, "1 second ago"},   {-86'400, "1 second ago"},  // the future
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_time_ago(kNow - c.age), c.text) << "age " << c.age;
  }
}

// A shown age is drawn again when its text changes: the text holds from the
// age up to the change and differs at it.
TEST_F(TimeTexts, TheNextChangeOfAnAgeTextIsWhereItsTextChanges) {
  struct Case {
    std::int64_t age;
    std::optional<std::int64_t> next;
  } cases[] = {
      {-86'400, 2},
      {-1, 2},
      {0, 2},
      {1, 2},
      {2, 3},
      {38, 39},
      {59, 60},
      {60, 120},
      {119, 120},
      {3'599, 3'600},
      {3'600, 7'200},
      {86'399, 86'400},
      {86'400, 172'800},
      {259'199, 259'200},
      {259'200, std::nullopt},
      {kInt64Max, std::nullopt},  // a date
  };
  for (const Case& c : cases) {
    EXPECT_EQ(next_time_ago_change(c.age), c.next) << "age " << c.age;
    // From three days on the text is a date and has no later change to compare.
    if (!c.next) continue;
    const std::string text = format_time_ago(kNow - c.age);
    // For age 60 the next change is 120: the text at 119 must still be "1 min ago", and the one at
    // 120 must differ.
    EXPECT_EQ(format_time_ago(kNow - (*c.next - 1)), text) << "age " << c.age << ": the text holds";
    EXPECT_NE(format_time_ago(kNow - *c.next), text) << "age " << c.age << ": and changes";
  }
}

TEST_F(TimeTexts, InstantsAtTheEdgesOfTheRange) {
  // Far in the future: a negative age, however large.
  EXPECT_EQ(format_time_ago(kInt64Max), "1 second ago");
  // now − t overflows: the oldest age, and an instant that is no date.
  EXPECT_EQ(format_time_ago(kInt64Min), "now");
  // now − t is exactly 2^63 here, one more than the largest 64-bit value, so this is the latest
  // instant that still overflows.
  EXPECT_EQ(format_time_ago(kInt64Min + kNow), "now");
  // Neither the age nor the milliseconds overflow for this one; it is the date conversion that
  // finds no date.
  EXPECT_EQ(format_time_ago(-(std::int64_t{1} << 40)), "now");
  EXPECT_EQ(format_time_ago(0), "Jan 1, 1970");
  EXPECT_EQ(format_time_ago(-86'400), "Dec 31, 1969");
}

// Collects the first text seen for each key and compares every later instant with that key against
// it.
TEST_F(TimeTexts, AClockReadOnceGivesTheSameTextsAndEqualKeysEqualTexts) {
  const TimeAgoAt at;
  std::map<std::int64_t, std::string> text_of_key;
  const auto check = [&](std::int64_t t) {
    const std::string text = at.text(t);
    EXPECT_EQ(text, format_time_ago(t)) << t;
    const auto key = at.key(t);
    // Without a key there is nothing to share, but the text has already been compared above.
    if (!key) return;
    // emplace leaves an existing entry alone, so `it` points at the first text made for this key.
    auto [it, added] = text_of_key.emplace(*key, text);
    EXPECT_EQ(it->second, text) << "key " << *key << " at " << t;
  };
  // Starts two minutes in the future and runs past the three-day limit into dates. The step of 13
  // shares no factor with 60, so the samples do not keep landing on the same second of a minute.
  for (std::int64_t age = -120; age < 6 * 86'400; age += 13) check(kNow - age);
  // kInt64Max does have a key, 1, because the age is looked at before the date range. -(2^38) is
  // just outside that range and gets none, while 2^38 - 1 is in the future and gets 1 as well.
  for (std::int64_t t : {kInt64Max, kInt64Min, kInt64Min + kNow, std::int64_t{0}, std::int64_t{-86'400},
                         std::int64_t{-1}, -(std::int64_t{1} << 38), (std::int64_t{1} << 38) - 1}) {
    check(t);
  }
  // Later reads of the clock do not move the texts of an object made before.
  clock_.set_wall_clock((kNow + 7'200) * 1000);
  // The object still counts from kNow, so the age is 3,600 s; a new read of the clock makes it
  // 3,600 + 7,200 = 10,800 s, three hours.
  EXPECT_EQ(at.text(kNow - 3'600), "1 hour ago");
  EXPECT_EQ(format_time_ago(kNow - 3'600), "3 hours ago");
}

// The first instant is midnight UTC, so adding 86,399 s stays on the day and taking away 1 s
// leaves it.
TEST_F(TimeTexts, ShortDateIsTheUtcDay) {
  EXPECT_EQ(format_short_date(1'741'305'600), "Mar 7, 2025");
  EXPECT_EQ(format_short_date(1'741'305'600 + 86'399), "Mar 7, 2025");
  EXPECT_EQ(format_short_date(1'741'305'600 - 1), "Mar 6, 2025");
  EXPECT_EQ(format_short_date(kInt64Max), "now");
  EXPECT_EQ(format_short_date(kInt64Min), "now");
}

TEST_F(TimeTexts, ClockTextShiftedByAnOffset) {
  EXPECT_EQ(format_hm_with_offset(kNow, 0), "00:00");
  EXPECT_EQ(format_hm_with_offset(kNow, 480), "08:00");
  EXPECT_EQ(format_hm_with_offset(kNow, -90), "22:30");
  EXPECT_EQ(format_hm_with_offset(kNow + 59, 0), "00:00");
  // Here the shift itself overflows, upward and then downward.
  EXPECT_EQ(format_hm_with_offset(kInt64Max, 1), "00:00");
  EXPECT_EQ(format_hm_with_offset(kInt64Min, -1), "00:00");
  // The shift by 0 succeeds; the overflow comes later, when the seconds are turned into
  // milliseconds.
  EXPECT_EQ(format_hm_with_offset(kInt64Max - 30, 0), "00:00");
}

TEST_F(TimeTexts, HourWindowAroundTheCountStart) {
  // For the 330 case, now is 02:30 UTC: its hour starts at 02:00, which the offset shows as 07:30,
  // and two whole hours have passed. The hour is cut in UTC before the shift, so a half-hour
  // offset gives a window that starts at half past.
  struct Case {
    std::int64_t now;
    std::int32_t offset_minutes;
    HourWindow window;
  } cases[] = {
      {kHourCountStart - 1, 0, {0, "23:00", "00:00"}},
      {kHourCountStart, 0, {0, "00:00", "01:00"}},
      {kHourCountStart + 3'599, 0, {0, "00:00", "01:00"}},
      {kHourCountStart + 3'600, 0, {1, "01:00", "02:00"}},
      {kHourCountStart + 7'200 + 1'800, 330, {2, "07:30", "08:30"}},
      {kHourCountStart + 3'600, 1'440, {1, "01:00", "02:00"}},  // a day: no shift
      {kHourCountStart - 3'600 * 5 - 1, -60, {0, "17:00", "18:00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    // The last millisecond of the second: rounding up instead of down would move the first case
    // into the next hour.
    clock_.set_wall_clock(c.now * 1000 + 999);
    DEVICE_TZ_OFFSET_MINUTES.set(c.offset_minutes);
    EXPECT_EQ(current_hour_window(), c.window);
  }
}

}  // namespace
}  // namespace tavik::device_time
