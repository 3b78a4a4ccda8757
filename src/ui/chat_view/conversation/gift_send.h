#pragma once
// Gifting a card in a chat: the card moves to the recipient first
// (POST /v1/brainrots/gift), then the announcement goes out as a message of
// the kind "brainrot". The announcement shows at once; a refused transfer
// withdraws it, an accepted one stamps it like any sent message. The
// inventory is fetched again after every attempt. The task runs detached and
// outlives the view: the conversation settles the announcement in the live
// handle, or in the chat's stored list once nothing holds it. Main thread
// only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/send_chat_error.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "veltra/task.h"

namespace tavik::conversation {

inline constexpr std::string_view kGiftFailedPrefix = "Gift failed: ";
inline constexpr std::string_view kGiftMessageFailedPrefix =
    "Gift transferred, but the gift message failed: ";
inline constexpr std::string_view kGiftInspectionText = "Not available during Law Enforcement inspection.";

// Shows the announcement and spawns the gift task; nothing once no view holds
// the conversation.
void start_gift_task(const Conversation& conversation, GiftSelection selection);

struct GiftTaskInput {
  GiftSelection selection;
  std::string body;  // the announcement
  std::string nonce;
  std::uint32_t local_id = 0;
  Conversation conversation;
};

veltra::Task<void> gift_task(GiftTaskInput input);

// Why the announcement was refused, as the toast says it; none for the
// outcomes that stay silent (network, malformed answer, duplicate, 429, 5xx).
std::optional<std::string> gift_message_failure_reason(const api::SendChatError& error);

}  // namespace tavik::conversation
