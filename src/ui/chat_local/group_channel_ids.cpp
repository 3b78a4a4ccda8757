#include "src/ui/chat_local/group_channel_ids.h"

#include <algorithm>

#include "src/models/white_space.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"

namespace tavik::chat_local {

std::vector<std::string> group_channel_ids(std::string_view group_id) {
  const auto& groups = chat_list::GROUP_CHANNELS_CACHE.read().entries();
  const auto group = groups.find(std::string(group_id));
  if (group == groups.end()) return {};
  std::vector<std::string> ids;
  for (const auto& channel : group->second.entries()) {
    const std::string_view id = models::trim_white_space(channel.channel_uuid());
    if (!id.empty()) ids.emplace_back(id);
  }
  std::ranges::sort(ids);
  const auto dupes = std::ranges::unique(ids);
  ids.erase(dupes.begin(), dupes.end());
  return ids;
}

}  // namespace tavik::chat_local
