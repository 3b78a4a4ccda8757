/*
 * Looks up a group's member count in memory; a cached 0 is returned as 0, while nullopt means that
 * nothing is cached.
 */
#include "src/ui/groups_api/group_cache.h"

namespace tavik::groups_api {

std::optional<std::uint64_t> group_cache_lookup(std::string_view group_id) {
  const GroupMemberCounts& counts = GROUP_MEMBER_COUNTS.read();
  if (auto it = counts.find(group_id); it != counts.end()) return it->second;
  return std::nullopt;
}

}  // namespace tavik::groups_api
