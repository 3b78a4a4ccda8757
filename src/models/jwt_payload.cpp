#include "src/models/jwt_payload.h"

#include <nlohmann/json.hpp>

#include "src/models/base64.h"
#include "src/models/strict_json.h"

namespace tavik::models {

std::optional<std::string> parse_jwt_payload(std::string_view access_token) {
  const std::size_t first_dot = access_token.find('.');
  if (first_dot == std::string_view::npos) return std::nullopt;
  std::string_view payload = access_token.substr(first_dot + 1);
  payload = payload.substr(0, payload.find('.'));

  std::string standard(payload);
  for (char& c : standard) {
    if (c == '-') c = '+';
    if (c == '_') c = '/';
  }
  while (standard.size() % 4 != 0) standard.push_back('=');
  const auto bytes = decode_base64_standard(standard);
  if (!bytes) return std::nullopt;

  const auto claims = parse_json_bounded(*bytes);
  if (!claims || !claims->is_object()) return std::nullopt;
  const auto it = claims->find("tavikaccountid");
  if (it == claims->end() || !it->is_string()) return std::nullopt;
  std::string id = it->get<std::string>();
  if (id.empty()) return std::nullopt;
  return id;
}

}  // namespace tavik::models
