#include "src/models/strict_json.h"

#include <fmt/format.h>

#include <optional>
#include <set>
#include <vector>

namespace tavik::models {

std::expected<nlohmann::json, std::string> parse_json_strict(std::string_view text) {
  using nlohmann::json;
  std::vector<std::set<std::string>> open_objects;  // member names seen so far, innermost last
  std::optional<std::string> duplicate;
  auto check = [&](int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        open_objects.emplace_back();
        break;
      case json::parse_event_t::object_end:
        if (!open_objects.empty()) open_objects.pop_back();
        break;
      case json::parse_event_t::key:
        if (!open_objects.empty() && !open_objects.back().insert(parsed.get<std::string>()).second &&
            !duplicate) {
          duplicate = parsed.get<std::string>();
        }
        break;
      default:
        break;
    }
    return true;
  };
  json value;
  try {
    value = json::parse(text.begin(), text.end(), check);
  } catch (const json::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
  if (duplicate) return std::unexpected(fmt::format("duplicate member \"{}\"", *duplicate));
  return value;
}

}  // namespace tavik::models
