#include "src/models/strict_json.h"

#include <fmt/format.h>

#include <optional>
#include <set>
#include <vector>

#include "veltra/logging.h"

namespace tavik::models {

namespace {

// One pass over the text, without building anything: how deep do arrays and
// objects nest outside strings? Stops at the first level beyond the bound.
std::optional<std::string> nesting_error(std::string_view text) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        in_string = true;
        break;
      case '[':
      case '{':
        if (++depth > kMaxJsonDepth) return fmt::format("nested deeper than {} levels", kMaxJsonDepth);
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace

std::expected<nlohmann::json, std::string> parse_json_bounded(std::string_view text) {
  if (auto deep = nesting_error(text)) return std::unexpected(std::move(*deep));
  nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::unexpected(std::string("the text is not one JSON value"));
  return value;
}

std::expected<nlohmann::json, std::string> parse_json_strict(std::string_view text) {
  using nlohmann::json;
  if (auto deep = nesting_error(text)) return std::unexpected(std::move(*deep));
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

nlohmann::json parse_json_or_discarded(std::string_view text, std::string_view what) {
  if (auto deep = nesting_error(text)) {
    veltra::log::logger("json")->warn("refused {}: {}", what, *deep);
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace tavik::models
