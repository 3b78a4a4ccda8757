#pragma once
// Gift notices seen in a chat go into the collection's activity log, each
// once per account (the gift log remembers their server ids). Main thread
// only.

#include <cstdint>
#include <string_view>
#include <vector>

#include "src/ui/chat_local/shared_messages/shared_messages.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

// For each message with a server id whose text holds "You gifted ": an
// outgoing one logs "Gifted {card} Brainrot" with the card's rate (and its
// recipient when named); an incoming one, outside groups, logs "Received
// {card} Brainrot" (or "Received a Brainrot") from its sender.
void log_gift_activity(const std::vector<wire::ChatMessage>& messages, bool is_group);

// log_gift_activity over a chat's list, skipped when this version of the list
// (its stamp) is the one last gone through for the chat, by any view: it
// logs nothing new then. Per account.
void log_chat_gift_activity(std::string_view chat, const chat_local::SharedMessages& messages, bool is_group);

// After a change of the chat's list from the version stamped `before` to
// `after` that added or changed only messages with the given server ids:
// when `before` was the version last gone through, goes through those
// messages alone, in list order, and counts `after` as gone through.
// Otherwise nothing (the next log_chat_gift_activity goes through the whole
// list). `each_on_one_message`: no two messages of `after` share one of the
// ids (the change gave each to one message), so the look for them starts
// at the newest message and stops once all are found.
void log_changed_gift_activity(std::string_view chat, std::uint64_t before,
                               const chat_local::SharedMessages& after,
                               const std::vector<std::int64_t>& server_ids, bool is_group,
                               bool each_on_one_message = false);

}  // namespace tavik::chat_view
