/*
 * Parses, formats and stores a birthday text and works out whether its holder is 18 on the
 * device's local date. Loading, the current parts and the adult check go through parse_birthday,
 * so a text it refuses gives empty text, none or false. store_birthday writes without that check,
 * which is why load_birthday makes it. The confirmed flag and the set-at time have keys of their
 * own, and storing a birthday here changes neither.
 */
#include "src/ui/birthday/birthday.h"

#include <charconv>
#include <chrono>
#include <cstdint>

#include <fmt/format.h>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/white_space.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/state/device_time/device_time.h"
#include "veltra/time.h"

namespace tavik::birthday {

namespace {

// True only when the number takes up the whole text. std::from_chars skips no spaces, takes no
// plus sign and reports overflow as an error. On failure out may already be changed: "5x" leaves 5
// in it.
template <typename T>
bool parse_whole(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::uint32_t days_in_month(std::int32_t year, std::uint32_t month) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2: {
      const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
      return leap ? 29 : 28;
    }
    default:
      return 31;
  }
}

std::optional<BirthdayParts> parse_birthday(std::string_view text) {
  text = models::trim_white_space(text);
  if (text.size() != 10) return std::nullopt;
  const auto first = text.find('-');
  if (first == std::string_view::npos) return std::nullopt;
  const auto second = text.find('-', first + 1);
  // A third dash is refused, which also rules out a minus before the year: "-999-12-31" has dashes
  // at 0, 4 and 7.
  if (second == std::string_view::npos || text.find('-', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  BirthdayParts parts;
  if (!parse_whole(text.substr(0, first), parts.year) ||
      !parse_whole(text.substr(first + 1, second - first - 1), parts.month) ||
      !parse_whole(text.substr(second + 1), parts.day)) {
    return std::nullopt;
  }
  // The month's range is tested first because days_in_month answers 31 for a month that does not
  // exist.
  if (parts.month < 1 || parts.month > 12 || parts.day < 1 ||
      parts.day > days_in_month(parts.year, parts.month)) {
    return std::nullopt;
  }
  return parts;
}

bool has_valid_birthday(std::string_view text) { return parse_birthday(text).has_value(); }

std::string format_birthday(std::int32_t year, std::uint32_t month, std::uint32_t day) {
  return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

std::optional<BirthdayParts> current_birthday_parts() { return parse_birthday(PROFILE_BIRTHDAY.read()); }

BirthdayParts local_today() {
  // Adding the offset to Unix time and reading the sum as UTC gives the local date: 23:30 UTC with
  // an offset of 3600 seconds becomes 00:30 of the next day.
  const std::int64_t local_seconds =
      veltra::wall_clock_unix_ms() / 1000 + device_time::device_tz_offset_seconds();
  const std::chrono::year_month_day date{
      std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(local_seconds)))};
  return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
          static_cast<unsigned>(date.day())};
}

bool is_adult_birthday(std::string_view text) {
  const auto born = parse_birthday(text);
  if (!born) return false;
  const BirthdayParts today = local_today();
  // Only a tie in the year looks at the month, and only a tie there at the day. Someone born on
  // 2008-02-29 is not yet adult on 2026-02-28 but is on 2026-03-01, when the month decides.
  const std::int32_t coming_of_age = born->year + 18;
  if (coming_of_age != today.year) return coming_of_age < today.year;
  if (born->month != today.month) return born->month < today.month;
  return today.day >= born->day;
}

std::string load_birthday() {
  auto stored = local_store::get_string_value(kBirthdayKey);
  if (!stored || !has_valid_birthday(*stored)) return {};
  return std::move(*stored);
}

void store_birthday(std::string_view text) { local_store::put_string_value(kBirthdayKey, text); }

void set_birthday_flag() { local_store::store_put_bool(kBirthdayConfirmedKey, true); }

void clear_birthday_flag() { app_client_store::remove_value(kBirthdayConfirmedKey); }

bool birthday_confirmed() { return local_store::get_bool_value(kBirthdayConfirmedKey).value_or(false); }

std::int64_t load_birthday_set_at_ms() {
  auto stored = app_client_store::get_value<store::I64Value>(kBirthdaySetAtMsKey);
  return stored ? stored->value() : 0;
}

void store_birthday_set_at_ms(std::int64_t unix_ms) {
  store::I64Value value;
  value.set_value(unix_ms);
  app_client_store::set_value(kBirthdaySetAtMsKey, value);
}

}  // namespace tavik::birthday
