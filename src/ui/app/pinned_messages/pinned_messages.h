#pragma once
// The pinned messages of each chat as the user last saw them, stored under
// "app.chat.pinned_by_channel" (an Int64ListMapValue: chat id -> message
// ids). Main thread only.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "client_store/stored_signal.h"

namespace tavik::pinned_messages {

inline constexpr std::string_view kPinnedByChannelKey = "app.chat.pinned_by_channel";

using PinnedByChannel = std::map<std::string, std::set<std::int64_t>>;

// The stored sets; empty when absent or undecodable.
PinnedByChannel load_pinned_by_channel();

void store_pinned_by_channel(const PinnedByChannel& pinned);

// Changed a message at a time by pin frames: the map is encoded when its
// bytes are needed, not on every change.
inline app_client_store::StoredSignal<PinnedByChannel> PINNED_BY_CHANNEL{
    load_pinned_by_channel, store_pinned_by_channel, kPinnedByChannelKey};

// Replaces the chat's set (an empty set drops the chat) and saves when that
// changed it.
void set_pinned_for_channel(std::string_view chat_id, std::set<std::int64_t> message_ids);

// Adds the message to its chat's set or takes it out (a chat left empty is
// dropped) and saves when that changed it.
void set_message_pinned(std::string_view chat_id, std::int64_t message_id, bool pinned);

}  // namespace tavik::pinned_messages
