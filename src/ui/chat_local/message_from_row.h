#pragma once
// The history records of the chat API turned into local message records.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "wire/decode_error.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_local {

// The answer body of the message history requests.
std::expected<wire::ListMessagesResponse, wire::DecodeError> decode_list_messages_response(
    std::string_view bytes);

// The reactions of a server row as a local record holds them: per emoji (in
// byte order, the service's map having none), its accounts sorted and
// distinct; an emoji without any account is left out.
std::vector<wire::ChatMessageReaction> group_row_reactions(const wire::MessageRow& row);

// The local record of a server row, numbered `local_id` in its list. Its
// send and delivery times are the id's snowflake time; `time` is that time's
// "%H:%M" in the device offset. Each reaction's account ids come sorted and
// distinct, and a reaction without any is left out. The message is outgoing
// only when `own_account_id` is given, not empty and equal to the author.
// The row's kind, reply, nonce, forward message id and edit, delete and
// retract times are not carried over: callers that care look at the row.
wire::ChatMessage chat_message_from_row(const wire::MessageRow& row, std::uint32_t local_id,
                                        std::optional<std::string_view> own_account_id);

}  // namespace tavik::chat_local
