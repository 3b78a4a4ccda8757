#pragma once
// The background writes of a member's roles, powers and name colour and of a
// channel's access, each after its local change was made. They follow the
// retry schedule; a task whose generation is no longer current ends
// silently; a write that gives up logs the divergence and shows "Role change
// not saved" with the reason. Nothing local is rolled back: the next
// reconcile from the server decides. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "src/ui/roles_api/member_writes.h"
#include "src/ui/state/group_members/role_state.h"
#include "veltra/task.h"

namespace tavik::role_sync {

struct RoleChange {
  std::string group_id;
  std::string member;  // an account key or a user name of the group
  std::string role_id;
  std::string role_label;
  bool grant = true;
  std::int32_t position = 0;  // for creating the role when the server lacks it
  std::uint64_t generation = 0;
};

struct PowerChange {
  std::string group_id;
  std::string member;
  std::string power_key;
  std::string power_label;
  bool grant = true;
  std::uint64_t generation = 0;
};

// A grant answered 404 creates the role once (hoist off, its position) and
// grants again in the same attempt.
veltra::Task<void> sync_member_roles_to_server(RoleChange change);
veltra::Task<void> sync_member_power(PowerChange change);
veltra::Task<void> sync_member_name_color(std::string group_id, std::string account, std::string color,
                                          std::uint64_t generation);
veltra::Task<void> sync_channel_access(std::string channel_id, std::string channel_name,
                                       roles_api::ChannelAccessWrite access);

// Makes the group's custom roles exist on the server, in passes over the
// schedule; Denied ends it at once. Silent; on exhaustion the group may be
// ensured again.
veltra::Task<void> ensure_group_roles(std::string group_id, std::vector<group_members::RoleMeta> roles);

}  // namespace tavik::role_sync
