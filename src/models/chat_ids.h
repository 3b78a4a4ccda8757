#pragma once
// Chat id forms that can be recognised from the text alone.

#include <string_view>

namespace tavik::models {

inline constexpr std::string_view kDmChatIdPrefix = "app-dm:";

// "app-dm:" + a + "-" + b, where a and b are canonical account ids and a
// sorts strictly before b in byte order (so the own notes chat, which names
// the same account twice, is not one).
bool is_dm_chat_id(std::string_view chat_id);

}  // namespace tavik::models
