/*
 * Answers whether a group is the user's from two signals, the listed ids and a loaded flag, that a
 * server list fills together.
 */
#include "src/ui/groups_api/server_group_ids.h"

#include "src/models/white_space.h"

namespace tavik::groups_api {

GroupKind group_kind_of(std::string_view group_id) {
  const std::string_view id = models::trim_white_space(group_id);
  // Looked up before the loaded flag, so an id in the set is Member even while no list has
  // arrived.
  if (!id.empty() && SERVER_GROUP_IDS.read().contains(id)) return GroupKind::Member;
  if (SERVER_GROUPS_LOADED.read() || id.empty()) return GroupKind::NotMember;
  return GroupKind::Unknown;
}

void note_server_group_ids(const std::vector<GroupRecord>& groups) {
  std::set<std::string, std::less<>> ids;
  for (const GroupRecord& group : groups) ids.insert(group.group_id);
  // The ids go in before the flag: the other way round, a read between the two would call a listed
  // group NotMember.
  SERVER_GROUP_IDS.set(std::move(ids));
  SERVER_GROUPS_LOADED.set(true);
}

}  // namespace tavik::groups_api
