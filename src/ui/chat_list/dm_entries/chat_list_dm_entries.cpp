/*
 * Finds a peer's chat by scanning the list's entries in order, skipping those without a chat id;
 * peeking subscribes no caller.
 */
#include "src/ui/chat_list/dm_entries/chat_list_dm_entries.h"

namespace tavik::chat_list {

std::optional<std::string> chat_list_dm_chat_of(std::string_view peer_account_id) {
  if (peer_account_id.empty()) return std::nullopt;
  for (const ChatListDmEntry& entry : CHAT_LIST_DM_ENTRIES.peek()) {
    if (entry.peer_account_id == peer_account_id && !entry.chat_id.empty()) return entry.chat_id;
  }
  return std::nullopt;
}

}  // namespace tavik::chat_list
