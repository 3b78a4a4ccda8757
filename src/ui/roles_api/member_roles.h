#pragma once
// One member's roles in a group, read from the chat API. No retry and no
// local write: the callers decide both. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "veltra/task.h"

namespace tavik::roles_api {

// GET /v1/groups/{group}/members/{member}/roles: the texts of the answer's
// "roles" array, in order, skipping items that are not texts. None on any
// failure, a refused id included, or an answer without a "roles" array.
veltra::Task<std::optional<std::vector<std::string>>> fetch_member_roles(std::string group_id,
                                                                         std::string member_id);

}  // namespace tavik::roles_api
