#pragma once
// The step that records a direct message reaching the user: the realtime
// dispatcher, the gap fill and chat opening call it. Main thread only.

#include <cstdint>
#include <string_view>

namespace tavik::dm_inbound {

// Nothing for a chat whose peer is the signed-in user, a chat id that is not
// a resolved direct message, or a chat-audit body. Otherwise:
// - the message goes to INBOUND_DM_MESSAGES (record_inbound_dm_message; the
//   sender user name is the handle without a leading "@", else empty), which
//   keeps nothing for an empty body (chat opening passes one);
// - the chat's RECEIVED_DM_CHANNELS entry takes the last contact: now, the
//   body unless empty, the message id unless 0. Without an entry for the
//   chat, an entry whose handle label is this handle takes it instead (one
//   sender under an earlier chat id); an entry of a provisional chat first
//   moves to this chat, and its cached messages follow when this chat has
//   none. Failing both, a new entry is appended, titled with the handle, and
//   the peer's room is resolved in the background when its account number
//   is stored for the chat.
// Each change saves the list and asks for a user-state push. `message_id` 0
// means the caller has none.
void accept_inbound_dm(std::string_view chat_id, std::string_view handle, std::string_view discovery_method,
                       std::string_view body, std::int64_t message_id);

}  // namespace tavik::dm_inbound
