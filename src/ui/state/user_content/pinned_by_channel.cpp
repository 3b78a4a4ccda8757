/*
 * Holds the pinned message ids of each channel in a signal that is tied to its store key. Both
 * setters edit the map in place and report whether it changed; when it did not, they request the
 * write themselves.
 */
#include "src/ui/state/user_content/pinned_by_channel.h"

#include <utility>

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::user_content {

PinnedByChannel init_pinned_by_channel_signal() {
  PinnedByChannel pinned;
  const auto stored = app_client_store::get_value<store::Int64ListMapValue>(kPinnedByChannelKey);
  if (!stored) return pinned;
  for (const auto& [channel_id, list] : stored->entries())
    pinned.emplace(channel_id, std::set<std::int64_t>(list.values().begin(), list.values().end()));
  return pinned;
}

void store_pinned_by_channel(const PinnedByChannel& pinned) {
  store::Int64ListMapValue record;
  for (const auto& [channel_id, ids] : pinned) {
    // The lookup creates the entry even when there are no ids, so an empty set is stored as an
    // empty list and not lost.
    auto& list = (*record.mutable_entries())[channel_id];
    for (std::int64_t id : ids) list.add_values(id);
  }
  app_client_store::set_value(kPinnedByChannelKey, record);
}

void save_pinned_by_channel() { store_pinned_by_channel(PINNED_BY_CHANNEL.peek()); }

void set_pinned_for_channel(std::string_view channel_id, std::set<std::int64_t> message_ids) {
  bool changed = false;
  PINNED_BY_CHANNEL.change([&](PinnedByChannel& pinned) {
    auto found = pinned.find(channel_id);
    if (message_ids.empty()) {
      if (found == pinned.end()) return false;
      pinned.erase(found);
    } else if (found == pinned.end()) {
      pinned.emplace(std::string(channel_id), std::move(message_ids));
    } else {
      // An equal set counts as no change, so the edit reports false.
      if (found->second == message_ids) return false;
      found->second = std::move(message_ids);
    }
    return changed = true;
  });
  // An edit that changed nothing still has to lead to a write, so it is requested here; this puts
  // the map back if its key has gone from the store.
  if (!changed) app_client_store::defer_key_write(kPinnedByChannelKey, save_pinned_by_channel);
}

void set_pin_override(std::string_view channel_id, std::int64_t message_id, bool pinned_now) {
  bool changed = false;
  PINNED_BY_CHANNEL.change([&](PinnedByChannel& pinned) {
    auto found = pinned.find(channel_id);
    if (!pinned_now) {
      if (found == pinned.end()) return false;
      const bool erased = found->second.erase(message_id) > 0;
      // A stored empty set is dropped too.
      if (found->second.empty()) {
        pinned.erase(found);
        // A change even when no id was erased: a channel loaded from an empty list loses its entry
        // here.
        return changed = true;
      }
      return changed = erased;
    }
    // An entry made here does not stay empty, because the insert below puts the id in it.
    if (found == pinned.end())
      found = pinned.emplace(std::string(channel_id), std::set<std::int64_t>{}).first;
    return changed = found->second.insert(message_id).second;
  });
  // The map is stored on every call, changed or not.
  if (!changed) app_client_store::defer_key_write(kPinnedByChannelKey, save_pinned_by_channel);
}

bool is_message_pinned(std::string_view channel_id, std::int64_t message_id) {
  const PinnedByChannel& pinned = PINNED_BY_CHANNEL.read();
  auto found = pinned.find(channel_id);
  return found != pinned.end() && found->second.contains(message_id);
}

}  // namespace tavik::user_content
