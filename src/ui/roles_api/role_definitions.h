#pragma once
// Making a custom role exist on the server, or removing it. Role ids are
// the names the server keeps. Each answer is classified (role_call.h) and
// logged; a refusal passes the response gate. A role already present counts
// as created, a role already gone as deleted. Main thread only.

#include <cstdint>
#include <string>

#include "src/ui/roles_api/role_call.h"
#include "veltra/task.h"

namespace tavik::roles_api {

// POST /v1/groups/{group}/roles with {"name": role, "color": "", "powers": [],
// "hoist": hoist, "position": position}. A 400 whose body says "already
// exists" is Ok.
veltra::Task<RoleCallError> create_role(std::string group_id, std::string role_id, bool hoist,
                                        std::int32_t position);

// DELETE /v1/groups/{group}/roles/{role (encoded)}. A 404 is Ok.
veltra::Task<RoleCallError> delete_role(std::string group_id, std::string role_id);

}  // namespace tavik::roles_api
