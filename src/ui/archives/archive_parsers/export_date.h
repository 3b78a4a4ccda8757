#pragma once
// Dates of chat exports, read with a strftime-style format against the whole
// text, whatever the process locale. The date and time read are taken as UTC.
//
//   %d %m %H %I %M %S  one or two digits (greedy)
//   %Y                 exactly four digits
//   %y                 exactly two digits: 00–68 are 2000–2068, 69–99 1969–1999
//   %p                 "AM" or "PM" in any letter case; needs %I
//   a space            any run of Unicode White_Space, the empty run included
//   %%                 a "%"
//   anything else      itself
//
// A format needs a year, a month, a day, an hour and a minute; seconds are 0
// when it has none. A day the month does not have (31/02), an hour %I cannot
// hold (0, 13) or a field out of range matches nothing.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavik::archives {

std::optional<std::int64_t> parse_export_date(std::string_view text, std::string_view format);

// Unix seconds of a UTC calendar date and time; none when a field is out of
// range, a day the month does not have included.
std::optional<std::int64_t> checked_unix_seconds(std::int64_t year, unsigned month, unsigned day,
                                                 unsigned hour, unsigned minute, unsigned second);

// Unix seconds of a UTC calendar date and time, fields already in range.
std::int64_t unix_seconds_of(std::int64_t year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                             unsigned second);

}  // namespace tavik::archives
