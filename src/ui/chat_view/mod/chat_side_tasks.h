#pragma once
// Tasks the open chat starts beside its message flow that work on the
// view's state: resolving the room of a direct message opened before its
// room was known. Main thread only. (The header's call buttons start a call
// through calls::start_call, as the call overlay does.)

#include <string>

#include "src/ui/chat_view/mod/chat_view_state.h"
#include "veltra/task.h"

namespace tavik::chat_view {

// Resolves the room of the direct message `chat_id` and re-keys the view to
// it: the list stored for the room and the one stored for `chat_id` are
// merged and stored under the room, the old chat's local data is dropped,
// and `chat_key` and `messages` follow. Nothing changes when no room is
// found, the room is `chat_id` itself, or the view has left `chat_id` by the
// time an answer comes.
veltra::Task<void> resolve_open_dm_room(ChatViewState state, std::string chat_id);

}  // namespace tavik::chat_view
