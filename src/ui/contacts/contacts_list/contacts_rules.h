#pragma once
// The rules of the contacts screen, as pure functions: presence ages, what
// Nearby requires, the age range of a birth year, the Phone search, the
// Fetch's status texts, the Nearby expiry and the SMS invitation's address.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::contacts_list {

// One address-book contact saved to the account, as the contacts API lists it.
struct ContactRow {
  std::string name{};
  std::string phone{};
  bool on_platform = false;
  std::string account{};  // the account the number belongs to, may be empty
  std::string handle{};   // that account's username, may be empty
  bool is_deleted = false;
  std::int64_t synced_at_ms = 0;  // Unix milliseconds
  bool operator==(const ContactRow&) const = default;
};

inline constexpr std::int64_t kNearbyLocationMaxAgeMs = 2'592'000'000;  // 30 days
inline constexpr std::size_t kPhoneRowsStep = 50;

// "Just now", "{} min ago", "{} hr ago", "1 day ago", "{} days ago" (at most
// 180) for a friend last seen `seconds` ago.
std::string presence_age_text(std::int64_t seconds);

struct Today {
  std::int32_t year = 0;
  std::uint32_t month = 0;
  std::uint32_t day = 0;
};

// At least four characters that parse as a year from 1900 to `current_year`.
std::optional<std::int32_t> plausible_birth_year(std::string_view text, std::int32_t current_year);

// None when Nearby may be turned on; else the message, with "18+ Birthday"
// before "Birthday" before the missing facts. `birthday` is the stored one.
std::optional<std::string> nearby_requirements(bool gender_chosen, std::string_view year_text,
                                               std::string_view birthday, const Today& today);
bool nearby_requirements_met(bool gender_chosen, std::string_view year_text, std::string_view birthday,
                             const Today& today);

inline constexpr std::string_view kAgeRanges[] = {"18-25", "26-30", "31-35", "36-40",
                                                  "41-45", "46-50", "51+"};
// The range of someone born in `year_text`: none under 18, for an age above
// 130 and for a text that is not a number.
std::optional<std::string_view> age_range_for_year(std::string_view year_text, std::int32_t current_year);

// Whether a Nearby location set at `set_at_ms` has run out at `now_ms` (also
// when it was never set).
bool nearby_location_expired(std::int64_t set_at_ms, std::int64_t now_ms);

// The rows the Phone search lets through, in order: the search is trimmed
// and lower-cased; a row passes when its name (its number when the name is
// blank) contains it, or when the search holds digits that the number
// contains. A number listed by an earlier row is left out.
std::vector<const ContactRow*> filter_phone_rows(const std::vector<ContactRow>& rows,
                                                 std::string_view search);

// The status line after the address book answered with `status` ("ok" with
// `picked` contacts).
std::string fetch_status_text(std::string_view status, std::size_t picked);

inline constexpr std::string_view kOpeningPicker = "Opening your contact picker…";

// The dialling code of a profile country (lower-cased, exact); none for a
// country the table does not hold.
std::optional<std::string_view> dial_code_for_country(std::string_view country);

// One byte as "%" and two upper-case hexadecimal digits.
std::string hex_byte(unsigned char byte);
// One character (one UTF-8 sequence) as the SMS body writes it.
std::string percent_encode_sms_char(std::string_view character);

// The invitation text for `name`, ending with the user's @username when known.
std::string sms_invite_text(std::string_view name, std::string_view web_front, std::string_view username);

// "sms:{number}?body={text}": a number starting with "+" or over 10 digits
// keeps its digits; else the country's code goes first when the table has
// one, and the number stays local (no "+") when it has none.
std::string sms_invite_url(std::string_view phone, std::string_view text, std::string_view country);

}  // namespace tavik::contacts_list
