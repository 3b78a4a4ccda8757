#pragma once
// How long a moderation action lasts, as the notices say it: the texts of
// the ban and restriction notice, and the calendar time in the system's time
// zone (TZ), with English month names whatever the locale, that those texts
// and others that say "your local time" use.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::moderation_until {

// "Your account <id> has been banned<tail>." or the restriction's longer
// text, the tail saying how long it lasts (" permanently", " until ...",
// or nothing); "Your account" without an id when `account_id` is empty.
std::string ban_notice_text(bool banned, std::optional<std::int64_t> expires_at_ms, bool permanent,
                            std::string_view account_id);

// The local date of a decision ("5 Mar 2026"); none without a time above 0.
std::optional<std::string> format_ban_date(std::optional<std::int64_t> decided_at_ms);

// An instant placed in the system's calendar.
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
