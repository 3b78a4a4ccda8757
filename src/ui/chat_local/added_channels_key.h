#pragma once
// The store key of a group's locally added channels.

#include <string>
#include <string_view>

namespace tavik::chat_local {

// "app.chat.added_channels" + "." + group id; the bare prefix for a blank id.
std::string added_channels_key(std::string_view group_id);

}  // namespace tavik::chat_local
