#pragma once
// A group as the chat screens show it when it stands where a chat would.
// Main thread only.

#include <string>
#include <string_view>

namespace tavik::groups_api {

struct GroupDisplay {
  std::string id;
  std::string name;
  std::string kind;  // always "Group"
  std::string description;
  bool operator==(const GroupDisplay&) const = default;
};

// From the first of the user's group rows whose id equals the group id
// exactly; an unknown group shows its id as its name and no description.
// Reads USER_GROUPS, so a render that calls it follows the rows.
GroupDisplay lookup_group_display(std::string_view group_id);

}  // namespace tavik::groups_api
