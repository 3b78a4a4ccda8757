#include "src/ui/chat_list/chat_list_rows/openable_channels.h"

#include <algorithm>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/chat_list_stores/channel_stores.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/read_state_api/read_state_report.h"

namespace tavik::chat_list {

std::vector<OpenableChannel> openable_channels(std::string_view group_id) {
  std::vector<OpenableChannel> channels;
  const auto& entries = GROUP_CHANNELS_CACHE.read().entries();
  const auto it = entries.find(std::string(group_id));
  if (it == entries.end()) return channels;
  const auto& archived_by_group = ARCHIVED_CHANNELS.read();
  const auto archived_it = archived_by_group.find(group_id);
  const auto archived_here = [&](std::string_view name) {
    return archived_it != archived_by_group.end() &&
           std::ranges::any_of(archived_it->second, [name](const std::string& n) {
             return models::ascii_equal_ignoring_case(n, name);
           });
  };
  const auto& can_view = api::channel_visibility_services().can_view_channel;
  const std::string group(group_id);
  for (const wire::ChannelRecord& record : it->second.entries()) {
    std::string id(models::trim_white_space(record.channel_uuid()));
    if (id.empty() || record.has_archived_at()) continue;
    const std::string_view name = models::trim_white_space(record.name());
    if (!name.empty() && archived_here(name)) continue;
    if (can_view && !can_view(group, id)) continue;
    channels.push_back({std::move(id), channel_display_name(name)});
  }
  std::ranges::stable_sort(channels, {}, &OpenableChannel::id);
  const auto dupes = std::ranges::unique(channels, {}, &OpenableChannel::id);
  channels.erase(dupes.begin(), dupes.end());
  return channels;
}

}  // namespace tavik::chat_list
