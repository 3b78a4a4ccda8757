#include "src/models/json_count.h"

namespace tavik::models {

std::optional<std::uint64_t> json_exact_count(const nlohmann::json& value) {
  constexpr std::uint64_t kMaxExact = (std::uint64_t{1} << 53) - 1;
  std::uint64_t count = 0;
  if (value.is_number_unsigned()) {
    count = value.get<std::uint64_t>();
  } else if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
    count = static_cast<std::uint64_t>(value.get<std::int64_t>());
  } else {
    return std::nullopt;
  }
  if (count > kMaxExact) return std::nullopt;
  return count;
}

}  // namespace tavik::models
