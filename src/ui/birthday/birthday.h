#pragma once
// The user's birthday: one "YYYY-MM-DD" text in the store, mirrored in
// PROFILE_BIRTHDAY. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "client_store/stored_signal.h"

namespace tavik::birthday {

inline constexpr std::string_view kBirthdayKey = "app.profile.birthday";
inline constexpr std::string_view kBirthdayConfirmedKey = "app.profile.birthday_confirmed";
// When the birthday was last set (Unix milliseconds, I64Value); the synced
// state keeps the newer of two devices' birthdays by it.
inline constexpr std::string_view kBirthdaySetAtMsKey = "app.profile.birthday.set_at_ms";

// Trimmed, exactly ten bytes, "year-month-day" with a month 1 to 12 and a day
// that exists in that month of that (Gregorian) year.
bool has_valid_birthday(std::string_view text);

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
