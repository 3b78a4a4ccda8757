#pragma once
// The last-delivered mark of a chat ("app.chat.last_delivered." + chat id):
// the highest message id delivered to this device. Main thread only.

#include <cstdint>
#include <string_view>

namespace tavik::chat_local {

// Stores `message_id` when it is above the stored mark (or there is none);
// ids below 1 are ignored.
void bump_last_delivered(std::string_view chat_id, std::int64_t message_id);

}  // namespace tavik::chat_local
