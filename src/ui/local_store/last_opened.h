#pragma once
// The last-opened stamp of a chat: "app.chat.last_opened." + the chat id,
// an I64Value of Unix milliseconds. Main thread only.

#include <string_view>

namespace tavik::local_store {

// Stores the current time as the chat's last-opened stamp.
void mark_chat_opened(std::string_view chat_id);

}  // namespace tavik::local_store
