#include "src/models/json_type_text.h"

#include <nlohmann/json.hpp>

namespace tavik::models {

std::string json_type_text(const nlohmann::json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return v.get<bool>() ? "boolean `true`" : "boolean `false`";
  if (v.is_number_integer()) return "integer `" + v.dump() + "`";
  if (v.is_number_float()) return "floating point `" + v.dump() + "`";
  if (v.is_string()) return "string " + v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (v.is_array()) return "sequence";
  return "map";
}

}  // namespace tavik::models
