#include "src/models/script_literal.h"

#include <nlohmann/json.hpp>

namespace tavik::models {

std::optional<std::string> script_literal(std::string_view text) {
  try {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace tavik::models
