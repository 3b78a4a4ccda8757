#include "src/ui/birthday/birthday.h"

#include <charconv>
#include <cstdint>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/white_space.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/string_values.h"

namespace tavik::birthday {

namespace {

template <typename T>
bool parse_whole(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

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

}  // namespace

bool has_valid_birthday(std::string_view text) {
  text = models::trim_white_space(text);
  if (text.size() != 10) return false;
  const auto first = text.find('-');
  if (first == std::string_view::npos) return false;
  const auto second = text.find('-', first + 1);
  if (second == std::string_view::npos || text.find('-', second + 1) != std::string_view::npos) return false;
  std::int32_t year = 0;
  std::uint32_t month = 0;
  std::uint32_t day = 0;
  if (!parse_whole(text.substr(0, first), year) ||
      !parse_whole(text.substr(first + 1, second - first - 1), month) ||
      !parse_whole(text.substr(second + 1), day)) {
    return false;
  }
  return month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month);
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
