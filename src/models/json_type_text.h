#pragma once
// What a JSON value is, for a reader's refusal: "null", "boolean `true`",
// "integer `-1`", "floating point `1.5`", "string \"x\"", "sequence", "map".

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace tavik::models {

std::string json_type_text(const nlohmann::json& value);

}  // namespace tavik::models
