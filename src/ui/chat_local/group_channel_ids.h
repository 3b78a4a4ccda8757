#pragma once
// The channel ids the chat list has cached for a group.

#include <string>
#include <string_view>
#include <vector>

namespace tavik::chat_local {

// The cached channel ids of the group, trimmed, without empty ones, sorted
// by bytes and distinct; empty for a group with no cached channels.
std::vector<std::string> group_channel_ids(std::string_view group_id);

}  // namespace tavik::chat_local
