#include "src/models/script_literal.h"

#include <nlohmann/json.hpp>

namespace tavik::models {

namespace {

std::string quoted(std::string_view text, nlohmann::json::error_handler_t on_invalid) {
  const std::string json = nlohmann::json(std::string(text)).dump(-1, ' ', false, on_invalid);
  std::string out;
  out.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (json[i] == '<') {
      out += "\\u003c";
    } else if (json.compare(i, 3, "\xE2\x80\xA8") == 0 || json.compare(i, 3, "\xE2\x80\xA9") == 0) {
      out += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += json[i];
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> script_literal(std::string_view text) {
  try {
    return quoted(text, nlohmann::json::error_handler_t::strict);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

std::string script_string(std::string_view text) {
  return quoted(text, nlohmann::json::error_handler_t::replace);
}

}  // namespace tavik::models
