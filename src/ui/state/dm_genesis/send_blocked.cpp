/*
 * Adds and removes channel ids in a set held by a global signal. Both writers peek first and
 * return when the set is already as asked, so repeated refusals do not make the chat view render
 * again.
 */
#include "src/ui/state/dm_genesis/send_blocked.h"

namespace tavik::dm_genesis {

void mark_dm_send_blocked(std::string_view channel_id) {
  if (DM_SEND_BLOCKED.peek().contains(channel_id)) return;
  DM_SEND_BLOCKED.with_mut([&](SendBlockedChannels& all) { all.emplace(channel_id); });
}

void clear_dm_send_blocked(std::string_view channel_id) {
  if (!DM_SEND_BLOCKED.peek().contains(channel_id)) return;
  DM_SEND_BLOCKED.with_mut([&](SendBlockedChannels& all) { all.erase(all.find(channel_id)); });
}

bool is_dm_send_blocked(std::string_view channel_id) { return DM_SEND_BLOCKED.read().contains(channel_id); }

}  // namespace tavik::dm_genesis
