#include "src/ui/groups_api/group_display.h"

#include "src/ui/groups_api/group_lists.h"

namespace tavik::groups_api {

GroupDisplay lookup_group_display(std::string_view group_id) {
  for (const wire::UserGroupRecord& row : USER_GROUPS.read()) {
    if (row.id() == group_id) return {row.id(), row.name(), "Group", row.bio()};
  }
  return {std::string(group_id), std::string(group_id), "Group", {}};
}

}  // namespace tavik::groups_api
