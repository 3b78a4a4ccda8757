#pragma once
// The wall clock, UTC date-times and their texts, and uniform random numbers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::models {

// Current time in Unix milliseconds; a test's virtual clock controls it.
std::int64_t now_unix_ms();

// A UTC date-time within the years -32767 to 32767. Only
// datetime_from_unix_ms makes one, so every value is in range.
class UtcDateTime {
 public:
  std::int64_t unix_seconds() const { return seconds_; }
  // Nanoseconds past unix_seconds(), 0 to 999,999,999.
  std::uint32_t nanosecond() const { return nanos_; }
  friend bool operator==(const UtcDateTime&, const UtcDateTime&) = default;

 private:
  friend std::optional<UtcDateTime> datetime_from_unix_ms(std::int64_t ms);
  UtcDateTime(std::int64_t seconds, std::uint32_t nanos) : seconds_(seconds), nanos_(nanos) {}
  std::int64_t seconds_;
  std::uint32_t nanos_;
};

// Milliseconds floor-divided into seconds, so -1 is 1969-12-31 23:59:59.999.
// None outside the supported years.
std::optional<UtcDateTime> datetime_from_unix_ms(std::int64_t ms);

// Formats with a strftime-style template:
//   %Y %C %y  year, century, year of century   %G %g %V  ISO year and week
//   %m %b %h %B  month                         %d %e  day   %j  day of year
//   %a %A %w %u  weekday                        %U %W  week from Sunday / Monday
//   %H %k %I %l %P %p %M %S  time of day        %f  nanoseconds (%3f %6f %9f)
//   %.f %.3f %.6f %.9f  fraction with its dot   %s  Unix seconds
//   %Z  "UTC"   %z %:z %::z %:::z  zero offset
//   %D %x %F %v %R %T %X %r %c %+  composites   %t %n %%
// Numbers take the padding flags "-" (none), "_" (blanks) and "0" (zeros),
// as in "%-d". Years outside 0 to 9999 carry a sign. A specifier that is not
// in this list is copied as written.
std::string format_utc_datetime(const UtcDateTime& dt, std::string_view format);

// Fills `size` bytes from the system's random source; a failing source ends
// the process.
void fill_random(unsigned char* out, std::size_t size);

// A uniform number in [0, 1) from 53 bits of the system's random source.
// A failing source stops the program.
double random_unit();

namespace detail {
// The top 53 of 64 random bits scaled into [0, 1).
double unit_from_random_bits(std::uint64_t bits);
}  // namespace detail

}  // namespace tavik::models
