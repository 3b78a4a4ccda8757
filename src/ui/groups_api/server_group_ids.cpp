#include "src/ui/groups_api/server_group_ids.h"

#include "src/models/white_space.h"

namespace tavik::groups_api {

GroupKind group_kind_of(std::string_view group_id) {
  const std::string_view id = models::trim_white_space(group_id);
  if (!id.empty() && SERVER_GROUP_IDS->contains(id)) return GroupKind::Member;
  if (*SERVER_GROUPS_LOADED || id.empty()) return GroupKind::NotMember;
  return GroupKind::Unknown;
}

void note_server_group_ids(const std::vector<GroupRecord>& groups) {
  auto& ids = SERVER_GROUP_IDS.get();
  ids.clear();
  for (const GroupRecord& group : groups) ids.insert(group.group_id);
  SERVER_GROUPS_LOADED.get() = true;
}

}  // namespace tavik::groups_api
