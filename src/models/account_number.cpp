#include "src/models/account_number.h"

#include <fmt/format.h>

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
  auto number = account_number_from_key(text);
  if (!number || !text.starts_with(kAccountIdPrefix)) return false;
  const fmt::format_int digits(*number);  // formatted without allocating: read marks check every frame
  return text.substr(kAccountIdPrefix.size()) == std::string_view(digits.data(), digits.size());
}

}  // namespace tavik::models
