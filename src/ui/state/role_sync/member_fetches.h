#pragma once
// The server's view of members' roles, powers and name colours, fetched into
// the local state. Each fetch starts at most once under its rules; a fetched
// role list keeps the role changes still on their way. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "veltra/task.h"

namespace tavik::role_sync {

// Overlays the unconfirmed changes of (group, account) on a fetched list, in
// place: a pending grant adds its role once, a pending revoke drops it.
void apply_member_roles_reply(std::string_view group_id, std::string_view account,
                              std::vector<std::string>& roles);

// Starts a role fetch for the member unless one was started and its roles
// are known locally; a set of 2048 pairs is emptied first.
void request_member_roles_sync(std::string_view group_id, std::string_view member);
// One fetch of the member's roles into MEMBER_ROLES; a failure lets the next
// request try again.
veltra::Task<void> refresh_member_roles(std::string group_id, std::string account);

// Starts a power fetch once per member per account.
void request_member_powers_sync(std::string_view group_id, std::string_view member);
// The member's power keys as labels into MEMBER_POWERS (unknown keys
// dropped); nothing on failure.
veltra::Task<void> fetch_member_permissions(std::string group_id, std::string account);

// The group's colours replace its MEMBER_NAME_COLORS entries wholesale
// (blank colours left out); nothing on failure.
veltra::Task<void> fetch_member_name_colors(std::string group_id);

}  // namespace tavik::role_sync
