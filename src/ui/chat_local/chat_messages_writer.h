#pragma once
// The only path by which a chat's message list reaches the store, under
// "app.chat.messages." + chat id.

#include <cstddef>
#include <string_view>
#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_local {

inline constexpr std::size_t kChatMessagesCapBytes = 4'194'304;

// Applies the keep rule (a refused chat has its key removed), drops messages
// past the 30-day rule, and stores the rest oldest first with an expiry of
// now + 30 days. The oldest messages are left out, as few as needed, so that
// the record encodes within 4 MiB.
void write_chat_messages(std::string_view chat_id, std::vector<wire::ChatMessage> messages);

}  // namespace tavik::chat_local
