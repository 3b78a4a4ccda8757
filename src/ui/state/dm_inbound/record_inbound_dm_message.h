#pragma once
// Appending one received direct message to INBOUND_DM_MESSAGES. Main thread
// only.

#include <cstdint>
#include <string_view>

namespace tavik::dm_inbound {

// Nothing for an empty body or a chat-audit line. A duplicate changes
// nothing: with a msg_id other than 0, any entry with that id, in whatever
// chat; with msg_id 0, an id-less entry of the same chat with the same body
// received less than 2 s from now, before or after. Otherwise the entry is
// appended with the current time (Unix seconds), the oldest entries leave
// beyond 2,000, the list is saved and a user-state push is asked for.
void record_inbound_dm_message(std::string_view chat_id, std::string_view sender_handle,
                               std::string_view sender_username, std::string_view discovery_method,
                               std::string_view body, std::int64_t msg_id);

}  // namespace tavik::dm_inbound
