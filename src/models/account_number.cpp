#include "src/models/account_number.h"

#include "src/models/decimal.h"
#include "src/models/white_space.h"

namespace tavik::models {

std::optional<std::int64_t> account_number_from_key(std::string_view text) {
  text = trim_white_space(text);
  if (!text.starts_with(kAccountIdPrefix)) return std::nullopt;
  auto number = parse_i64(text.substr(kAccountIdPrefix.size()));
  if (!number || *number <= 0) return std::nullopt;
  return number;
}

bool is_canonical_account_id(std::string_view text) {
  // The prefix and the digits of a positive std::int64_t as it formats: no
  // sign, space or leading zero. Checked by hand, as read marks ask on every
  // frame.
  constexpr std::string_view kMax = "9223372036854775807";
  if (!text.starts_with(kAccountIdPrefix)) return false;
  const std::string_view digits = text.substr(kAccountIdPrefix.size());
  if (digits.empty() || digits.size() > kMax.size() || digits.front() == '0') return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  return digits.size() < kMax.size() || digits <= kMax;
}

}  // namespace tavik::models
