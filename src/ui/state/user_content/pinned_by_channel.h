#pragma once
// The pinned messages of each channel, stored under
// "app.chat.pinned_by_channel" (an Int64ListMapValue: channel id -> message
// ids). A channel maps to a non-empty set once a setter has touched it; a
// stored empty list reads as an empty set until then. None of these asks
// for a user-state push: pins are not part of it. Main thread only.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "client_store/stored_signal.h"

namespace tavik::user_content {

inline constexpr std::string_view kPinnedByChannelKey = "app.chat.pinned_by_channel";

using PinnedByChannel = std::map<std::string, std::set<std::int64_t>, std::less<>>;

// The stored sets (duplicates collapse); empty when absent or undecodable,
// the latter with the store's decode-failure line.
PinnedByChannel init_pinned_by_channel_signal();

// Writes the whole map under its key.
void store_pinned_by_channel(const PinnedByChannel& pinned);

// Pin frames change it a message at a time: its bytes are encoded when they
// are needed, not on every change.
inline app_client_store::StoredSignal<PinnedByChannel> PINNED_BY_CHANNEL{
    init_pinned_by_channel_signal, store_pinned_by_channel, kPinnedByChannelKey};

// Replaces the channel's set (an empty set drops the channel), then saves.
void set_pinned_for_channel(std::string_view channel_id, std::set<std::int64_t> message_ids);

// Adds or removes one id; a set left empty drops the channel, and a channel
// without an entry stays without one. Saves in every case.
void set_pin_override(std::string_view channel_id, std::int64_t message_id, bool pinned);

// Reads the signal, so a render that asks re-runs on a change.
bool is_message_pinned(std::string_view channel_id, std::int64_t message_id);

// Stores the whole map.
void save_pinned_by_channel();

}  // namespace tavik::user_content
