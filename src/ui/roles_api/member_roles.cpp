#include "src/ui/roles_api/member_roles.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/chat_messages_api/uri_encoding.h"

namespace tavik::roles_api {

veltra::Task<std::optional<std::vector<std::string>>> fetch_member_roles(std::string group_id,
                                                                         std::string member_id) {
  auto path = api::format_path("/v1/groups/{}/members/{}/roles", {group_id, member_id});
  if (!path) co_return std::nullopt;
  auto answer = co_await api::get_json(std::move(*path));
  if (!answer || !answer->is_object()) co_return std::nullopt;
  auto roles = answer->find("roles");
  if (roles == answer->end() || !roles->is_array()) co_return std::nullopt;
  std::vector<std::string> names;
  for (const nlohmann::json& item : *roles)
    if (item.is_string()) names.push_back(item.get<std::string>());
  co_return names;
}

}  // namespace tavik::roles_api
