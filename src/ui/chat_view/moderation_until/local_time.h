#pragma once
// Calendar time in the system's time zone (TZ), with English month names
// whatever the locale: the texts that say "your local time".

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavik::moderation_until {

struct LocalTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;
  int hour = 0;  // 0 to 23
  int minute = 0;
  bool operator==(const LocalTime&) const = default;
};

// None when the system cannot place the instant in its calendar.
std::optional<LocalTime> local_time_of(std::int64_t unix_seconds);

// "Jan" to "Dec" for 1 to 12.
std::string_view month_abbreviation(int month);

}  // namespace tavik::moderation_until
