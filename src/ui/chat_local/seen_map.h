#pragma once
// When the user saw each message of a chat ("app.chat.seen." + chat id).

#include <string_view>

#include "src/ui/chat_local/proto/seen_map.pb.h"

namespace tavik::chat_local {

// The chat's seen map; empty when absent or undecodable (the latter reported
// as the store reports decode failures).
SeenMap decode_seen_map(std::string_view chat_id);

}  // namespace tavik::chat_local
