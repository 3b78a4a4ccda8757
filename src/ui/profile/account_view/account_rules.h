#pragma once
// The rules of the account screens' editors and texts, apart from the screens
// so that tables can test them. Pure functions over the country table.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/proto/me_records.pb.h"

namespace tavik::profile {

inline constexpr std::size_t kDisplayNameMaxChars = 32;
inline constexpr std::size_t kUsernameMaxChars = 32;
inline constexpr std::size_t kBioMaxChars = 240;

inline constexpr std::string_view kNotLoadedError =
    "Your profile hasn't loaded yet \u2014 try again in a moment.";
inline constexpr std::string_view kNameEmptyError = "Display Name can't be empty. It's a mandatory field.";
inline constexpr std::string_view kNameDigitError = "Display Name can't start with a number.";
inline constexpr std::string_view kUsernameTakenError = "That username is taken. Try another.";
inline constexpr std::string_view kPhoneNotRealError =
    "That doesn't look like a real phone number \u2014 please check it.";
inline constexpr std::string_view kSaveFailedToast = "Couldn't save your changes. Please try again.";
inline constexpr std::string_view kAvatarFailedToast =
    "Avatar update failed \u2014 could not save the image on this device.";

// The refusal of a trimmed display name, or none when it may be saved.
std::optional<std::string_view> display_name_error(std::string_view trimmed);

// What the username input keeps of typed text: ASCII letters (lower-cased),
// digits and "_", at most 32 of them.
std::string username_input(std::string_view typed);

// The national digits a number of that dial code must have: 8 by default.
std::size_t expected_national_digits(std::string_view dial_code);

// The outcome of a phone save: the number to store ("" for none) or the
// error to show.
struct PhoneCheck {
  std::string number;
  std::string error;  // "" when the number is accepted
  bool operator==(const PhoneCheck&) const = default;
};

// Checks the phone input against the selected dial code: the digits of the
// input, less the dial code's digits at their start, must be as many as the
// code expects and neither one repeated digit nor a run rising or falling by
// one. A blank input is the empty number.
PhoneCheck check_phone_input(std::string_view dial_code, std::string_view input);

// The dial code of a country row ("+65" when the index is outside the table).
std::string_view dial_code_of_row(std::size_t row);

// The row of the phone (onboarding::row_for_number: a shared dial code gives
// its main country); 0 when no dial code begins it.
std::size_t country_row_for_phone(std::string_view phone);

// The phone input for a stored number: trimmed, less the row's dial code at
// its start, trimmed again.
std::string phone_input_for(std::string_view phone, std::size_t row);

// The inspected account's moderation line: "Banned — permanently",
// "Muted — until Mar 7, 2026", "Muted — no end date reported" or
// "No active moderation action".
std::string moderation_status_text(const api::MeModeration& moderation);

// "0 B" below one byte, whole bytes below 1 KB, else one decimal in KB, MB,
// GB or TB (at most four divisions).
std::string storage_used_text(std::int64_t bytes);

}  // namespace tavik::profile
