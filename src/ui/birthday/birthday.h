#pragma once
// The user's birthday: one "YYYY-MM-DD" text in the store, mirrored in
// PROFILE_BIRTHDAY. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client_store/stored_signal.h"

namespace tavik::birthday {

inline constexpr std::string_view kBirthdayKey = "app.profile.birthday";
inline constexpr std::string_view kBirthdayConfirmedKey = "app.profile.birthday_confirmed";
// When the birthday was last set (Unix milliseconds, I64Value); the synced
// state keeps the newer of two devices' birthdays by it.
inline constexpr std::string_view kBirthdaySetAtMsKey = "app.profile.birthday.set_at_ms";

struct BirthdayParts {
  std::int32_t year = 0;
  std::uint32_t month = 0;
  std::uint32_t day = 0;
  bool operator==(const BirthdayParts&) const = default;
};

// Trimmed, exactly ten bytes, "year-month-day" (a signed year) with a month
// 1 to 12 and a day that exists in that month of that (Gregorian) year.
std::optional<BirthdayParts> parse_birthday(std::string_view text);
bool has_valid_birthday(std::string_view text);

// Days of `month` (1 to 12) in `year`, February 29 in Gregorian leap years;
// 31 for a month outside 1 to 12.
std::uint32_t days_in_month(std::int32_t year, std::uint32_t month);

// "YYYY-MM-DD": the year zero-padded to four digits, month and day to two.
std::string format_birthday(std::int32_t year, std::uint32_t month, std::uint32_t day);

// The parse of PROFILE_BIRTHDAY; none when it is empty or invalid.
std::optional<BirthdayParts> current_birthday_parts();

// The device's local date (the wall clock in the device's chosen offset).
BirthdayParts local_today();

// Whether the birthday parses and its holder is 18 or older on the device's
// local date: on the day of the 18th birthday, yes.
bool is_adult_birthday(std::string_view text);

// The stored birthday when it is valid, else empty text.
std::string load_birthday();

// Writes "app.profile.birthday" alone (seeding a later start); setting
// PROFILE_BIRTHDAY writes it too.
void store_birthday(std::string_view text);

inline app_client_store::StoredSignal<std::string> PROFILE_BIRTHDAY{
    load_birthday, [](const std::string& text) { store_birthday(text); }};
// Writes "app.profile.birthday_confirmed" = true.
void set_birthday_flag();

// Removes "app.profile.birthday_confirmed".
void clear_birthday_flag();

// Whether "app.profile.birthday_confirmed" holds true.
bool birthday_confirmed();

// The stored set-at time; absent or undecodable reads 0.
std::int64_t load_birthday_set_at_ms();
void store_birthday_set_at_ms(std::int64_t unix_ms);

}  // namespace tavik::birthday
