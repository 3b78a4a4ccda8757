#pragma once
// Whether a group's link is on, as the user's group rows (USER_GROUPS,
// group_lists.h) have it. Main thread only.

#include <string_view>

namespace tavik::groups_api {

// Read, not peeked: a render that asks follows the rows. False for a group
// not among them.
bool group_link_enabled_of(std::string_view group_id);

}  // namespace tavik::groups_api
