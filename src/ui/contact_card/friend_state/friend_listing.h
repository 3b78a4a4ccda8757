#pragma once
// The friends a list shows, with the label each is shown by. Main thread
// only.

#include <string>
#include <utility>
#include <vector>

namespace tavik::friend_state {

// The ids that are account ids and neither former friends nor blocked, in
// their order, each with its label: the cached profile's display name
// (trimmed), else its user name when the display name is blank, else the id.
// Reads DELETED_FRIENDS and BLOCKED_USERS (subscribes).
std::vector<std::pair<std::string, std::string>> visible_friend_entries(const std::vector<std::string>& ids);

}  // namespace tavik::friend_state
