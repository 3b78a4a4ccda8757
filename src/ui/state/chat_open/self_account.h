#pragma once
// Whether a direct message's peer is the signed-in user. Main thread only.

#include <string_view>

namespace tavik::chat_open {

// True when the chat's stored peer number is the own account's number (from
// the cached account record), or when the peer user name of the chat's DM
// genesis record is the own user name (leading "@" ignored, ASCII case
// ignored). False without a cached account record.
bool is_self_account(std::string_view chat_id);

}  // namespace tavik::chat_open
