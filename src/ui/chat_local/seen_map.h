#pragma once
// When the user saw each message of a chat ("app.chat.seen." + chat id).

#include <cstdint>
#include <string_view>
#include <vector>

#include "src/ui/chat_local/proto/seen_map.pb.h"

namespace tavik::chat_local {

// The chat's seen map; empty when absent or undecodable (the latter reported
// as the store reports decode failures).
SeenMap decode_seen_map(std::string_view chat_id);

// Messages older than this when first seen get a seen-map entry.
inline constexpr std::int64_t kSeenCutoffMs = 2'592'000'000;

// Notes the messages of `message_ids` that are older than the cutoff at
// `now_ms` and have no entry (or one behind the cutoff) as seen now, drops
// every entry behind the cutoff, and stores the map only when an entry was
// added or removed.
void note_old_messages_seen(std::string_view chat_id, const std::vector<std::int64_t>& message_ids,
                            std::int64_t now_ms);

}  // namespace tavik::chat_local
