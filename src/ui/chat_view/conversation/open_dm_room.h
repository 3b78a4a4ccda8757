#pragma once
// A direct message opened before its room was known finds its room while it
// is open. Main thread only.

#include <string>

#include "src/ui/chat_view/conversation/conversation.h"
#include "veltra/task.h"

namespace tavik::conversation {

// Resolves the room of the direct message `chat_id` and re-keys the
// conversation to it: the list stored for the room and the one stored for
// `chat_id` are merged and stored under the room, the old chat's local data
// is dropped, and `chat_key` and `messages` follow. Nothing changes when no
// room is found, the room is `chat_id` itself, or the conversation has left
// `chat_id` (or is no longer held) by the time an answer comes.
veltra::Task<void> resolve_open_dm_room(Conversation conversation, std::string chat_id);

}  // namespace tavik::conversation
