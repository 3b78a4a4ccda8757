#pragma once
// The server's view of one member's roles and powers and of a group's name
// colours, read from the chat API. No retry and no local write: the callers
// decide both. Each answers none on any failure: a refused id, no session, a
// dropped request, a status outside 2xx or an unreadable answer. Main
// thread only.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "veltra/task.h"

namespace tavik::roles_api {

// GET /v1/groups/{group}/members/{member}/roles: the texts of the answer's
// "roles" array, in order, skipping items that are not texts; none without
// a "roles" array.
veltra::Task<std::optional<std::vector<std::string>>> fetch_member_roles(std::string group_id,
                                                                         std::string member_id);

// GET /v1/groups/{group}/members/{member}/permissions: the texts of the
// "permissions" array (power keys), likewise.
veltra::Task<std::optional<std::vector<std::string>>> fetch_member_permissions(std::string group_id,
                                                                               std::string member_id);

// GET /v1/groups/{group}/member-name-colors, protobuf: member account key -> colour.
veltra::Task<std::optional<std::map<std::string, std::string>>> fetch_member_name_colors(
    std::string group_id);

}  // namespace tavik::roles_api
