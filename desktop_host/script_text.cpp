#include "desktop_host/script_text.h"

#include <nlohmann/json.hpp>

namespace tavik::desktop_host {

std::string script_string(std::string_view text) {
  std::string quoted =
      nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out;
  out.reserve(quoted.size());
  for (char c : quoted) {
    if (c == '<')
      out += "\\u003c";
    else
      out += c;
  }
  return out;
}

}  // namespace tavik::desktop_host
