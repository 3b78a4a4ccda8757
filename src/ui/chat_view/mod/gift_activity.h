#pragma once
// Gift notices seen in a chat go into the collection's activity log, each
// once per account (the gift log remembers their server ids). Main thread
// only.

#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

// For each message with a server id whose text holds "You gifted ": an
// outgoing one logs "Gifted {card} Brainrot" with the card's rate (and its
// recipient when named); an incoming one, outside groups, logs "Received
// {card} Brainrot" (or "Received a Brainrot") from its sender.
void log_gift_activity(const std::vector<wire::ChatMessage>& messages, bool is_group);

}  // namespace tavik::chat_view
