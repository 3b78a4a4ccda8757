#pragma once
// Writes to one member of a group, to a channel's access and to a member's
// name colour. Each sends one request and answers one classified outcome
// (role_call.h); none retries and none touches local state. Group, member
// and channel ids go into paths through the shared id checks, role ids
// percent-encoded. Main thread only.

#include <string>
#include <vector>

#include "src/ui/roles_api/role_call.h"
#include "veltra/task.h"

namespace tavik::roles_api {

// POST /v1/groups/{group}/members/{member}/roles with {"role_name": role}.
veltra::Task<RoleCallError> grant_role(std::string group_id, std::string member_id, std::string role_id);
// DELETE /v1/groups/{group}/members/{member}/roles/{role (encoded)}. A 404 is MissingRole.
veltra::Task<RoleCallError> revoke_role(std::string group_id, std::string member_id, std::string role_id);

// POST (grant) or DELETE (revoke) /v1/groups/{group}/members/{member}/permissions
// with {"permission": key}; keys are the server's ("manage_channels").
veltra::Task<RoleCallError> grant_permission(std::string group_id, std::string member_id,
                                             std::string power_key);
veltra::Task<RoleCallError> revoke_permission(std::string group_id, std::string member_id,
                                              std::string power_key);

struct ChannelAccessWrite {
  bool view_all = false;
  std::vector<std::string> view_roles;
  bool send_all = false;
  std::vector<std::string> send_roles;
};

// PATCH /v1/channels/{channel}/access with "view_roles", "send_roles",
// "view_all" and "send_all"; a role list goes empty while its *_all is set.
veltra::Task<RoleCallError> patch_channel_access(std::string channel_id, ChannelAccessWrite access);

// PUT /v1/groups/{group}/members/{member}/name-color, protobuf {1: colour};
// an empty colour is an empty message, which clears it.
veltra::Task<RoleCallError> put_member_name_color(std::string group_id, std::string member_id,
                                                  std::string color);

}  // namespace tavik::roles_api
