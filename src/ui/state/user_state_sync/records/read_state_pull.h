#pragma once
// The read cursors and chat-view flags of every chat, pulled after the user
// state: a cursor only moves forward, the pin overrides and the archived set
// take the server's flags where it sent them. Main thread only.

#include <cstdint>

#include "src/ui/read_state_api/me_view_state.h"
#include "veltra/task.h"

namespace tavik::user_state_sync {

// Stores, for each chat, the larger of the server's and the stored
// "app.chat.last_seen." and "app.chat.last_opened." values (absent reads
// 0); the key is written also when the value stays.
void apply_read_cursors(const api::ReadCursors& cursors);

// A present `pinned` sets the chat's override; `archived` true adds the chat
// to the archived set, false removes it, absent leaves it. Stores both (the
// archive saver unpins what is archived).
void apply_chat_view_states(const api::ChatViewStates& states);

// GET /v1/me/read-state, then GET /v1/me/chat-view (also when the first
// failed); each applied only while the session epoch is `epoch`. A failed
// step is skipped silently.
veltra::Task<void> hydrate_read_state(std::int64_t epoch);

}  // namespace tavik::user_state_sync
