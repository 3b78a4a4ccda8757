/*
 * Decides what the account editors accept and how stored values are worded. The phone functions
 * work in both directions: check_phone_input joins a dial code and typed digits into the number to
 * store, and phone_input_for takes the code off again for editing.
 */
#include "src/ui/profile/account_view/account_rules.h"

#include <fmt/format.h>

#include "src/models/white_space.h"
#include "src/ui/onboarding/country_table/country_table.h"
#include "src/ui/state/device_time/time_texts.h"

namespace tavik::profile {

namespace {

// Spaces, signs, letters and non-ASCII bytes all fall away: "+65 9012 3456" gives "6590123456".
std::string digits_of(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

// One digit repeated, or every step +1, or every step -1 (no wrap).
bool looks_made_up(std::string_view digits) {
  // Fewer than two digits would leave all three true; the caller asks only after the length has
  // matched, at 8 digits or more.
  bool same = true, rising = true, falling = true;
  for (std::size_t i = 1; i < digits.size(); ++i) {
    // From '9' to '0' the step is -9, so 78901234 is not a rising run.
    const int step = digits[i] - digits[i - 1];
    same = same && step == 0;
    rising = rising && step == 1;
    falling = falling && step == -1;
  }
  return same || rising || falling;
}

}  // namespace

std::optional<std::string_view> display_name_error(std::string_view trimmed) {
  if (trimmed.empty()) return kNameEmptyError;
  // Looks at the first byte only, so the caller must trim first or a leading space would hide a
  // digit.
  if (trimmed.front() >= '0' && trimmed.front() <= '9') return kNameDigitError;
  return std::nullopt;
}

std::string username_input(std::string_view typed) {
  std::string kept;
  for (char c : typed) {
    // The limit counts kept characters, so dropped ones use up no room.
    if (kept.size() == kUsernameMaxChars) break;
    if (c >= 'A' && c <= 'Z') {
      kept += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') {
      kept += c;
    }
  }
  return kept;
}

std::size_t expected_national_digits(std::string_view dial_code) {
  for (std::string_view code : {"+65", "+852", "+853"})
    if (dial_code == code) return 8;
  for (std::string_view code : {"+61", "+82", "+886", "+60", "+66", "+84", "+33", "+34"})
    if (dial_code == code) return 9;
  for (std::string_view code : {"+1", "+44", "+81", "+62", "+63", "+91", "+49", "+39"})
    if (dial_code == code) return 10;
  if (dial_code == "+86") return 11;
  return 8;
}

PhoneCheck check_phone_input(std::string_view dial_code, std::string_view input) {
  if (models::trim_white_space(input).empty()) return {};
  const std::string code_digits = digits_of(dial_code);
  std::string national = digits_of(input);
  // Drops a dial code typed again: 6581234567 under +65 becomes 81234567. This must come before
  // the digits are counted.
  if (!code_digits.empty() && national.starts_with(code_digits)) national.erase(0, code_digits.size());
  const std::size_t expected = expected_national_digits(dial_code);
  // The number is filled in even when an error follows, which lets save_phone compare it with the
  // stored one first.
  PhoneCheck check{std::string(dial_code) + national, ""};
  if (national.size() != expected) {
    check.error =
        fmt::format("A {} number needs exactly {} digits after the country code.", dial_code, expected);
  } else if (looks_made_up(national)) {
    check.error = std::string(kPhoneNotRealError);
  }
  return check;
}

std::string_view dial_code_of_row(std::size_t row) {
  return row < onboarding::COUNTRY_TABLE.size() ? onboarding::COUNTRY_TABLE[row].dial_code : "+65";
}

std::size_t country_row_for_phone(std::string_view phone) {
  return onboarding::row_for_number(models::trim_white_space(phone)).value_or(0);
}

std::string phone_input_for(std::string_view phone, std::size_t row) {
  std::string_view rest = models::trim_white_space(phone);
  const std::string_view code = dial_code_of_row(row);
  // A number with another row's code stays whole, so "+6581234567" under a +1 row is unchanged.
  if (rest.starts_with(code)) rest.remove_prefix(code.size());
  return std::string(models::trim_white_space(rest));
}

std::string moderation_status_text(const api::MeModeration& moderation) {
  const char* kind = moderation.banned() ? "Banned" : moderation.muted() ? "Muted" : nullptr;
  if (!kind) return "No active moderation action";
  // Comes before the end date, so a permanent action never shows one.
  if (moderation.permanent()) return fmt::format("{} \u2014 permanently", kind);
  if (moderation.has_expires_at_ms())
    return fmt::format("{} \u2014 until {}", kind,
                       device_time::format_short_date(moderation.expires_at_ms() / 1000));
  return fmt::format("{} \u2014 no end date reported", kind);
}

std::string storage_used_text(std::int64_t bytes) {
  if (bytes < 1) return "0 B";
  static constexpr const char* kUnits[] = {"B", "KB", "MB", "GB", "TB"};
  double value = static_cast<double>(bytes);
  int divisions = 0;
  // 1536 takes one division and reads 1.5 KB; 2^50 stops after four and reads 1024.0 TB, which
  // keeps the index inside kUnits.
  while (value >= 1024 && divisions < 4) {
    value /= 1024;
    ++divisions;
  }
  if (divisions == 0) return fmt::format("{} B", bytes);
  return fmt::format("{:.1f} {}", value, kUnits[divisions]);
}

}  // namespace tavik::profile
