#pragma once
// Local role and power changes that start their server writes: a power
// flipped for one member, a custom role removed everywhere. Main thread only.

#include <string>
#include <string_view>

namespace tavik::role_sync {

struct PowerToggle {
  std::string group_id;
  std::string member;
  std::string label;  // a power's label ("Manage channels")
};

// Flips the label in the member's MEMBER_POWERS list (stored at once), then,
// when the label has a server key, starts its write; "Group owner" and
// unknown labels stay local.
void toggle_member_power(const PowerToggle& toggle);

// Removes the role from the group's roles (the built-in "Member" becomes an
// explicit entry), from every member's list, from the renames and from the
// access entries of the group's channels; stops the running grants and
// revokes of it; pushes the group's configuration; starts the server delete.
void delete_role_locally(std::string_view group_id, std::string_view role_id);

}  // namespace tavik::role_sync
