// Arbitrary text through the one JSON parse of outside input. Besides not
// crashing: no value deeper than the bound is ever built, the strict form
// accepts no more than the bounded one and reads the same value, refuses a
// text the bounded one reads only for a member given twice, and a value
// that reads writes back to a text that reads as the same value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "src/models/strict_json.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// Without recursion: the point is that the value may not be trusted yet.
std::size_t depth_of(const nlohmann::json& root) {
  std::size_t deepest = 0;
  std::vector<std::pair<const nlohmann::json*, std::size_t>> open{{&root, 0}};
  while (!open.empty()) {
    auto [value, depth] = open.back();
    open.pop_back();
    if (!value->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    for (const auto& child : *value) open.emplace_back(&child, depth + 1);
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto bounded = tavik::models::parse_json_bounded(text);
  auto strict = tavik::models::parse_json_strict(text);
  check(tavik::models::parse_json_or_discarded(text, "fuzz input").is_discarded() == !bounded);
  if (strict) check(bounded && *strict == *bounded);
  // The strict reader refuses what reads otherwise only for a doubled member.
  if (bounded && !strict) check(strict.error().starts_with("duplicate member \""));
  if (!bounded) {
    check(!bounded.error().empty());
    check(!strict && !strict.error().empty());
    return 0;
  }
  check(depth_of(*bounded) <= tavik::models::kMaxJsonDepth);
  auto again = tavik::models::parse_json_bounded(bounded->dump());
  check(again && *again == *bounded);
  return 0;
}
