#pragma once
// The room a message to a provisional direct message goes to, as the send
// path asks for it: the stored route, else a resolution of the chat's peer.
// Main thread only.

#include <expected>
#include <string>

#include "veltra/task.h"

namespace tavik::api {

// The room chat id, or the display text of why there is none yet.
veltra::Task<std::expected<std::string, std::string>> resolve_dm_send_channel(std::string chat_id);

}  // namespace tavik::api
