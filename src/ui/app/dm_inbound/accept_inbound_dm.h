#pragma once
// The step that records a direct message reaching the user: the realtime
// dispatcher, the gap fill and chat opening call it. Main thread only.

#include <cstdint>
#include <string_view>

namespace tavik::dm_inbound {

// Nothing for a chat id that is not a resolved direct message or for a body
// that is a chat-audit line. Otherwise the message is the chat's inbound
// record; an empty body and message id 0 (chat opening) record no message.
// The received-DM lists are not kept yet, so nothing is stored for now.
void accept_inbound_dm(std::string_view chat_id, std::string_view handle, std::string_view discovery_method,
                       std::string_view body, std::int64_t message_id);

}  // namespace tavik::dm_inbound
