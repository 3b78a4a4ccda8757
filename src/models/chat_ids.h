#pragma once
// Chat id forms that can be recognised from the text alone.

#include <string_view>

namespace tavik::models {

inline constexpr std::string_view kDmChatIdPrefix = "app-dm:";

// "app-dm:" + a + "-" + b, where a and b are canonical account ids and a
// sorts strictly before b in byte order (so the own notes chat, which names
// the same account twice, is not one).
bool is_dm_chat_id(std::string_view chat_id);

// Whether `chat_id` is such an id and `account` one of the two it names.
bool dm_chat_id_names(std::string_view chat_id, std::string_view account);

}  // namespace tavik::models
