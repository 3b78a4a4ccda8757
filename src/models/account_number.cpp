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
  return number && fmt::format("{}{}", kAccountIdPrefix, *number) == text;
}

}  // namespace tavik::models
