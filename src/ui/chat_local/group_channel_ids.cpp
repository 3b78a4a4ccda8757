/*
 * Turns a chat-list entry into chat ids: first the group's cached channels as a sorted list, then
 * the one of them whose cached messages hold a given server id.
 */
#include "src/ui/chat_local/group_channel_ids.h"

#include <algorithm>

#include "src/models/white_space.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"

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
  // unique removes only neighbouring equals, so the sort must come first; it also fixes the order
  // in which the channels are searched below.
  std::ranges::sort(ids);
  const auto dupes = std::ranges::unique(ids);
  ids.erase(dupes.begin(), dupes.end());
  return ids;
}

std::optional<std::string> chat_holding_message(std::string_view entry_id, std::int64_t server_id) {
  const std::vector<std::string> channels = group_channel_ids(entry_id);
  // An id with no cached group ends here, and so does a group whose channel ids are all blank.
  if (channels.empty()) return std::string(entry_id);
  for (const std::string& channel : channels) {
    const std::vector<wire::ChatMessage>* list = cached_chat_messages_view(channel);
    if (!list) continue;
    // An unset server id reads as 0, so without the has_ test a message lacking one would match a
    // server_id of 0.
    const bool holds = std::ranges::any_of(*list, [server_id](const wire::ChatMessage& m) {
      return m.has_server_message_id() && m.server_message_id() == server_id;
    });
    if (holds) return channel;
  }
  return std::nullopt;
}

}  // namespace tavik::chat_local
