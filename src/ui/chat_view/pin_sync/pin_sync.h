#pragma once
// The pin task of the chat view: the request and the recovery of the local pinned set when the server refuses
// it. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "veltra/task.h"

namespace tavik::pin_sync {

// Sends the pin or unpin (the chat view has made the optimistic change with
// user_content::set_pin_override). On failure the chat's pinned set is replaced by the
// server's pins, or the override is reverted when they cannot be read, and a
// toast tells the user.
veltra::Task<void> run_pin_task(std::string chat_id, std::int64_t message_id, bool pin);

}  // namespace tavik::pin_sync
