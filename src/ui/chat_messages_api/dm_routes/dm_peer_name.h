#pragma once
// The name a direct chat shows for its peer, from the chat's DM genesis
// record. A chat that began through a phone number shows the caller's own
// fallback, so that a number alone never reveals the name the peer chose.
// Main thread only (reads DM_GENESIS and the chat's cached messages).

#include <string>
#include <string_view>
#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::api {

// `fallback` when the chat began by phone (dm_origin_matches); otherwise the
// record's peer_display trimmed, when not blank; otherwise `fallback`. A
// chat without a record (a group channel, the notes chat) gives `fallback`.
std::string dm_peer_display_name(std::string_view chat_id, std::string_view fallback);

// The same, reading the chat's audit lines from `cached` (its cached list,
// already loaded) instead of loading it again.
std::string dm_peer_display_name(std::string_view chat_id, std::string_view fallback,
                                 const std::vector<wire::ChatMessage>& cached);

}  // namespace tavik::api
