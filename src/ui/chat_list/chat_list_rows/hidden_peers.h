#pragma once
// The direct chats whose peer the user blocked: the chat list leaves them
// out of every view but Blocked. Main thread only.

#include <set>
#include <string>
#include <vector>

#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"

namespace tavik::chat_list {

// The ids of the non-group rows whose peer is blocked. The peer is the
// account the DM chat id names besides the own one, else the chat's stored
// peer number, and only when neither is known the profile cached under the
// row's title. In Law Enforcement mode: the inspected account's DM chats
// whose peer is on its block list. Reads BLOCKED_USERS (subscribes).
std::set<std::string> hidden_peer_ids(const std::vector<ChatListEntry>& rows);

}  // namespace tavik::chat_list
