#pragma once
// The quoted text of replies fetched from history: a row names the message
// it replies to by its server id, and the local record quotes its text.

#include <cstdint>
#include <utility>
#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_local {

// (local id of a new record, server id of the message it replies to).
using ReplyPairs = std::vector<std::pair<std::uint32_t, std::int64_t>>;

// Each noted record gets the text of the message it replies to, when the
// list holds that message.
void fill_reply_texts(std::vector<wire::ChatMessage>& list, const ReplyPairs& pairs);

}  // namespace tavik::chat_local
