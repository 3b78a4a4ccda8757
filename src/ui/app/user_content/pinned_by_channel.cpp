/*
 * Keeps the pinned message ids of each channel in a signal and under one store key. Both setters
 * copy the signal's map, change the copy and pass it to set_and_save, so the key and the signal
 * receive the same value. They drop a channel's entry when no pins remain in it.
 */
#include "src/ui/app/user_content/pinned_by_channel.h"

#include <utility>

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::user_content {

PinnedByChannel init_pinned_by_channel_signal() {
  PinnedByChannel pinned;
  const auto stored = app_client_store::get_value<store::Int64ListMapValue>(kPinnedByChannelKey);
  if (!stored) return pinned;
  // Going through a set sorts the ids and merges any that are stored twice.
  for (const auto& [channel_id, list] : stored->entries())
    pinned.emplace(channel_id, std::set<std::int64_t>(list.values().begin(), list.values().end()));
  return pinned;
}

namespace {

void store_map(const PinnedByChannel& pinned) {
  store::Int64ListMapValue record;
  for (const auto& [channel_id, ids] : pinned) {
    auto& list = (*record.mutable_entries())[channel_id];
    for (std::int64_t id : ids) list.add_values(id);
  }
  app_client_store::set_value(kPinnedByChannelKey, record);
}

// Writes the signal (readers are told), then the key from the same value.
void set_and_save(PinnedByChannel pinned) {
  // Must come before the next line, which moves the map away.
  store_map(pinned);
  PINNED_BY_CHANNEL.set(std::move(pinned));
}

}  // namespace

void save_pinned_by_channel() { store_map(PINNED_BY_CHANNEL.peek()); }

// Replaces the channel's whole set, so ids missing from message_ids become unpinned.
void set_pinned_for_channel(std::string_view channel_id, std::set<std::int64_t> message_ids) {
  PinnedByChannel pinned = PINNED_BY_CHANNEL.peek();
  if (message_ids.empty()) {
    if (auto found = pinned.find(channel_id); found != pinned.end()) pinned.erase(found);
  } else {
    pinned.insert_or_assign(std::string(channel_id), std::move(message_ids));
  }
  set_and_save(std::move(pinned));
}

// Changes one id and keeps the channel's others. With {7, 9} stored, unpinning 7 leaves {9}, and
// unpinning 9 after that removes the entry. A call that changes nothing still writes the key and
// the signal.
void set_pin_override(std::string_view channel_id, std::int64_t message_id, bool pinned_now) {
  PinnedByChannel pinned = PINNED_BY_CHANNEL.peek();
  auto found = pinned.find(channel_id);
  if (pinned_now) {
    if (found == pinned.end())
      found = pinned.emplace(std::string(channel_id), std::set<std::int64_t>{}).first;
    found->second.insert(message_id);
  } else if (found != pinned.end()) {
    found->second.erase(message_id);
    if (found->second.empty()) pinned.erase(found);
  }
  set_and_save(std::move(pinned));
}

bool is_message_pinned(std::string_view channel_id, std::int64_t message_id) {
  const PinnedByChannel& pinned = PINNED_BY_CHANNEL.read();
  auto found = pinned.find(channel_id);
  return found != pinned.end() && found->second.contains(message_id);
}

}  // namespace tavik::user_content
