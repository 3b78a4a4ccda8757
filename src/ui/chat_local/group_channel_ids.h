#pragma once
// The channel ids the chat list has cached for a group.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::chat_local {

// The cached channel ids of the group, trimmed, without empty ones, sorted
// by bytes and distinct; empty for a group with no cached channels.
std::vector<std::string> group_channel_ids(std::string_view group_id);

// The chat that holds the message with server id `server_id`, for a message
// named by its chat-list entry (a Home line): for a group with cached
// channels, the first of them (in group_channel_ids' order) whose cached
// list holds it, none when no list does; for any other id the id itself.
std::optional<std::string> chat_holding_message(std::string_view entry_id, std::int64_t server_id);

}  // namespace tavik::chat_local
