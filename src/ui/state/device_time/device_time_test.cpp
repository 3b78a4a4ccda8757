/*
 * Follows the device offset from the stored record, through the signal, to the shifted clock text.
 * The fixture empties the store before each of its tests, and start_with plays a process start by
 * writing a record and then resetting the signals. The label cases touch no stored state and so
 * run without the fixture.
 */
#include "src/ui/state/device_time/device_time.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "client_store/testing/fresh_account.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::device_time {
namespace {

class DeviceTime : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // A process that starts with this stored offset.
  static void start_with(std::optional<std::int64_t> minutes) {
    app_client_store::testing::reset_store();
    if (minutes) {
      store::I64Value v;
      v.set_value(*minutes);
      app_client_store::set_value(kDeviceTzOffsetMinutesKey, v);
    }
    // Reset last: an offset loaded by an earlier case is dropped, and the next read loads the
    // record just written.
    veltra::reset_all_global_signals();
  }
};

// With -5 the hour count is 0, so the sign has to come from the minutes themselves. The 32-bit
// minimum has no positive counterpart in 32 bits; its size, 2,147,483,648, is 35,791,394 * 60 + 8.
TEST(GmtOffsetLabel, HoursAndMinutesWithTheirSign) {
  const struct {
    std::int32_t minutes;
    const char* label;
  } cases[] = {{0, "GMT+0"},       {330, "GMT+5:30"},
               {-180, "GMT-3"},    {840, "GMT+14"},
               {-570, "GMT-9:30"}, {5, "GMT+0:05"},
               {-5, "GMT-0:05"},   {std::numeric_limits<std::int32_t>::min(), "GMT-35791394:08"}};
  for (const auto& c : cases) EXPECT_EQ(gmt_offset_label(c.minutes), c.label) << c.minutes;
}

TEST_F(DeviceTime, OffsetComesFromTheStoredMinutesWithinADay) {
  // Held in 64 bits so that kInt32Max + 1 below is a real value one past the range, not an
  // overflow.
  constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::optional<std::int64_t> stored;
    std::int32_t minutes;
    std::int32_t seconds;
  } cases[] = {
      {std::nullopt, 0, 0},  {-720, -720, -43'200},
      {330, 330, 19'800},    {1'439, 1'439, 86'340},
      {1'440, 1'440, 0},  // 86,400 s is out of range
      {-1'440, -1'440, 0},   {kInt32Max, std::numeric_limits<std::int32_t>::max(), 0},
      {kInt32Max + 1, 0, 0},  // not a 32-bit offset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or(-1));
    start_with(c.stored);
    EXPECT_EQ(DEVICE_TZ_OFFSET_MINUTES.peek(), c.minutes);
    EXPECT_EQ(device_tz_offset_seconds(), c.seconds);
  }
}

TEST_F(DeviceTime, LocalTimeIsTheInstantShiftedByTheOffset) {
  constexpr std::int64_t kNewYear2024 = 1'704'067'200;
  start_with(std::nullopt);
  EXPECT_EQ(format_local_time(kNewYear2024, "%H:%M"), "00:00");
  DEVICE_TZ_OFFSET_MINUTES.set(-90);
  // 90 minutes before midnight falls on the previous day, so the date and the year move with the
  // hour.
  EXPECT_EQ(format_local_time(kNewYear2024, "%Y-%m-%d %H:%M"), "2023-12-31 22:30");
  DEVICE_TZ_OFFSET_MINUTES.set(2 * 24 * 60);  // out of range: no shift
  EXPECT_EQ(format_local_time(kNewYear2024, "%H:%M"), "00:00");
}

TEST_F(DeviceTime, InstantsOutOfRangeGiveAnEmptyText) {
  start_with(600);
  // 2^60 seconds fits in 64 bits, but the same instant in milliseconds does not.
  for (std::int64_t t : {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(),
                         std::int64_t{1} << 60}) {
    EXPECT_EQ(format_local_time(t, "%H:%M"), "") << t;
  }
}

}  // namespace
}  // namespace tavik::device_time
