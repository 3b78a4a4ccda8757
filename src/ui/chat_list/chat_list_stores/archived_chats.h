#pragma once
// The archived chats, stored under "app.chat.archived". There is no global
// signal for them: a screen keeps its own copy from reload_archived_chats.
// Main thread only.

#include <set>
#include <string>

namespace tavik::chat_list {

// The stored set; absent or undecodable reads as empty.
std::set<std::string> reload_archived_chats();

// Stores the set, then unpins every archived chat that PIN_OVERRIDES pins
// ("self" excepted): its override becomes false, it leaves PINNED_ORDER, both
// are saved, and the server is told it is unpinned. Archiving an unpinned
// chat writes only the archived set. Pushes no user state: callers do.
void save_archived_chats(const std::set<std::string>& chats);

}  // namespace tavik::chat_list
