#pragma once
// JSON parsing that refuses an object naming one member twice. nlohmann keeps
// the last occurrence silently, which would let a doubled member slip past a
// reader that must reject it.

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tavik::models {

// The value of the whole text, or why it is no JSON: a syntax error, or an
// object at any depth with a member given twice (named in the message).
std::expected<nlohmann::json, std::string> parse_json_strict(std::string_view text);

}  // namespace tavik::models
