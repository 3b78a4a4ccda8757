#pragma once
// Whether the user reacted to a message with an emoji: by the message's
// chips, or by the user's own reaction list. Main thread only.

#include <string_view>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

// The chip with that emoji lists the account.
bool reaction_has_account(const google::protobuf::RepeatedPtrField<wire::ChatMessageReaction>& chips,
                          std::string_view emoji, std::string_view account_id);

// The signed-in account is in the message's chip of the emoji, or the user's
// reaction list holds the emoji for the message: its source chat (else
// `chat_id`) and its server id, else its source id, else its local id.
bool user_reacted_with(std::string_view chat_id, const wire::ChatMessage& message, std::string_view emoji);

}  // namespace tavik::chat_view
