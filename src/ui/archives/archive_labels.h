#pragma once
// Date labels of archive times (Unix seconds), in UTC with English names,
// whatever the device's zone: a label shows the wall-clock time the parser
// read from the export. 0, and a time the calendar cannot hold, give "".

#include <cstdint>
#include <string>

namespace tavik::archives {

// "%d %b %Y %H:%M", as 05 Mar 2024 14:07: a message's time and a row's import date.
std::string archive_time_label(std::int64_t seconds);
// "%A %-d %B %Y", as Tuesday 5 March 2024: the day separators of the chat views.
std::string archive_day_label(std::int64_t seconds);

}  // namespace tavik::archives
