#pragma once
// Tells the server a chat's new pinned or archived flag. The task runs in
// the root scope, so it outlives the menu that started it; its answer is not
// used (local state holds until the next pull replaces it). Main thread only.

#include <string>

namespace tavik::chat_list {

// Sends only `pinned`, respectively only `archived`. An empty chat id sends
// nothing.
void spawn_pin_followup(std::string chat_id, bool pinned);
void spawn_archive_followup(std::string chat_id, bool archived);

}  // namespace tavik::chat_list
