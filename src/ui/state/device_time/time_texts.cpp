/*
 * Turns unix seconds into age, date and clock texts. TimeAgoAt::text, TimeAgoAt::key and
 * next_time_ago_change split an age at the same limits (60, 3,600, 86,400 and 259,200 seconds), so
 * a limit changed in one has to change in the others. Dates and clock texts go through date_of,
 * and its empty result becomes a fixed fallback text.
 */
#include "src/ui/state/device_time/time_texts.h"

#include <fmt/format.h>

#include <limits>
#include <optional>

#include "src/models/clock.h"
#include "src/ui/state/device_time/device_time.h"

namespace tavik::device_time {

namespace {

// Rounds down where C++ division rounds toward zero: -1 / 86,400 is 0, but floor_div(-1, 86'400)
// is -1, the day before 1970. b must not be 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t now_seconds() { return floor_div(models::now_unix_ms(), 1000); }

std::optional<models::UtcDateTime> date_of(std::int64_t unix_seconds) {
  std::int64_t ms = 0;
  if (__builtin_mul_overflow(unix_seconds, 1000, &ms)) return std::nullopt;
  return models::datetime_from_unix_ms(ms);
}

std::string counted(std::int64_t n, std::string_view unit) {
  return fmt::format("{} {}{} ago", n, unit, n >= 2 ? "s" : "");
}

}  // namespace

std::string format_time_ago(std::int64_t unix_seconds) { return TimeAgoAt().text(unix_seconds); }

TimeAgoAt::TimeAgoAt() : now_seconds_(now_seconds()) {}

// Negative for an instant in the future; callers treat that like an age of 1.
std::int64_t TimeAgoAt::age(std::int64_t unix_seconds) const {
  std::int64_t age = 0;
  if (__builtin_sub_overflow(now_seconds_, unix_seconds, &age)) {
    // Only an instant far in the past overflows (now is positive and small).
    age = std::numeric_limits<std::int64_t>::max();
  }
  return age;
}

std::string TimeAgoAt::text(std::int64_t unix_seconds) const {
  const std::int64_t age = this->age(unix_seconds);
  if (age < 60) return counted(age > 1 ? age : 1, "second");
  if (age < 3'600) return counted(age / 60, "min");
  if (age < 86'400) return counted(age / 3'600, "hour");
  if (age < 259'200) return counted(age / 86'400, "day");
  return format_short_date(unix_seconds);
}

std::optional<std::int64_t> next_time_ago_change(std::int64_t age_seconds) {
  if (age_seconds < 2) return 2;
  if (age_seconds < 60) return age_seconds + 1;
  // Rounds up to the next multiple, also from an exact one: 119 gives 120, and 120 gives 180.
  if (age_seconds < 3'600) return (age_seconds / 60 + 1) * 60;
  if (age_seconds < 86'400) return (age_seconds / 3'600 + 1) * 3'600;
  if (age_seconds < 259'200) return (age_seconds / 86'400 + 1) * 86'400;
  return std::nullopt;
}

// Ages of 2 minutes and 2 hours both count 2; the unit keeps them apart, as kUnit + 2 and 2 *
// kUnit + 2.
std::optional<std::int64_t> TimeAgoAt::key(std::int64_t unix_seconds) const {
  // The unit in the top bits, the count (or the day) below.
  constexpr std::int64_t kUnit = std::int64_t{1} << 40;
  const std::int64_t age = this->age(unix_seconds);
  if (age < 60) return age > 1 ? age : 1;
  if (age < 3'600) return kUnit + age / 60;
  if (age < 86'400) return 2 * kUnit + age / 3'600;
  if (age < 259'200) return 3 * kUnit + age / 86'400;
  // Whole days well inside the range of dates: one text per UTC day.
  constexpr std::int64_t kDateRange = std::int64_t{1} << 38;  // seconds, about 8,700 years
  if (unix_seconds <= -kDateRange || unix_seconds >= kDateRange) return std::nullopt;
  // floor_div gives -1 s a day of its own, not that of 0 s. The day part stays within a few
  // million, far below kUnit, so it cannot meet another unit's keys.
  return 4 * kUnit + floor_div(unix_seconds, 86'400) + kDateRange / 86'400;
}

std::string format_short_date(std::int64_t unix_seconds) {
  const auto date = date_of(unix_seconds);
  if (!date) return "now";
  return models::format_utc_datetime(*date, "%b %-d, %Y");
}

std::string format_hm_with_offset(std::int64_t unix_seconds, std::int32_t offset_minutes) {
  std::int64_t shifted = 0;
  // Widened before the multiplication, since a large offset times 60 would not fit in 32 bits.
  if (__builtin_add_overflow(unix_seconds, std::int64_t{offset_minutes} * 60, &shifted)) return "00:00";
  const auto date = date_of(shifted);
  if (!date) return "00:00";
  return models::format_utc_datetime(*date, "%H:%M");
}

HourWindow current_hour_window() {
  const std::int64_t hour = floor_div(now_seconds(), 3'600) * 3'600;
  // Taken through the seconds, so an offset of a day or more counts as 0 here too.
  const std::int32_t offset_minutes = device_tz_offset_seconds() / 60;
  HourWindow window;
  window.hours_since_start = hour > kHourCountStart ? (hour - kHourCountStart) / 3'600 : 0;
  window.start = format_hm_with_offset(hour, offset_minutes);
  window.end = format_hm_with_offset(hour + 3'600, offset_minutes);
  return window;
}

}  // namespace tavik::device_time
