/*
 * Joins an old message list into a room's list, whose own messages win. An old message is left out
 * when its nonce or server id is already present; one that has neither is always added. An added
 * message whose local id is taken gets a new one.
 */
#include "src/ui/chat_view/history_sync/rekeyed_list.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "src/ui/chat_view/chat_messages/chat_messages.h"

namespace tavik::history_sync {

RekeyedList merge_rekeyed_lists(std::vector<wire::ChatMessage> room_list,
                                const std::vector<wire::ChatMessage>& old_list) {
  std::unordered_set<std::string> nonces;
  std::unordered_set<std::int64_t> server_ids;
  std::unordered_set<std::uint32_t> local_ids;
  std::uint32_t highest = 0;
  for (const auto& message : room_list) {
    if (!message.client_nonce().empty()) nonces.insert(message.client_nonce());
    if (message.has_server_message_id()) server_ids.insert(message.server_message_id());
    local_ids.insert(message.id());
    highest = std::max(highest, message.id());
  }
  // Old ids count before any renumbering: with room ids 1, 2 and old ids 2, 3, old 2 becomes 4, 3
  // stays and next_local_id is 5.
  for (const auto& message : old_list) highest = std::max(highest, message.id());

  for (const auto& message : old_list) {
    if (!message.client_nonce().empty() && nonces.contains(message.client_nonce())) continue;
    if (message.has_server_message_id() && server_ids.contains(message.server_message_id())) continue;
    wire::ChatMessage& added = room_list.emplace_back(message);
    if (!local_ids.insert(added.id()).second) {
      added.set_id(++highest);
      local_ids.insert(added.id());
    }
    // Registers the added message, so repeats within `old_list` are left out too.
    if (!added.client_nonce().empty()) nonces.insert(added.client_nonce());
    if (added.has_server_message_id()) server_ids.insert(added.server_message_id());
  }
  chat_view::sort_messages(room_list);
  RekeyedList result;
  result.next_local_id = highest + 1;
  result.messages = std::move(room_list);
  return result;
}

}  // namespace tavik::history_sync
