#pragma once
// The chat recency index: each chat's last activity in Unix seconds, which
// orders the chat list. Read from "app.chat.recency-index" once, changed in
// memory afterwards and stored by flush_chat_local_now. Main thread only.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavik::chat_local {

// Loads the index from the store on the first call (absent or unreadable
// gives an empty index); later calls do nothing.
void load_recency_index();

// Raises the chat's entry to `unix_seconds`; a time below 1, or one not newer
// than the entry, changes nothing.
void touch_chat_recency(std::string_view chat_id, std::int64_t unix_seconds);

// The chat's last activity in Unix seconds: its index entry, else the newest
// send time of its cached messages (then recorded in the index), else none.
std::optional<std::int64_t> chat_last_activity_ms(std::string_view chat_id);

}  // namespace tavik::chat_local
