/*
 * Loads, stores and edits the map of pinned message ids by chat. Both edits go through
 * PINNED_BY_CHANNEL.change, and their lambdas return whether the map really changed. Loading and
 * editing both keep chats with no pins out of the map, so two equal states compare equal.
 */
#include "src/ui/app/pinned_messages/pinned_messages.h"

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::pinned_messages {

PinnedByChannel load_pinned_by_channel() {
  PinnedByChannel pinned;
  const auto stored = app_client_store::get_value<store::Int64ListMapValue>(kPinnedByChannelKey);
  if (!stored) return pinned;
  for (const auto& [chat_id, list] : stored->entries()) {
    // The set sorts the ids and drops repeats: a stored 9, 7, 7 becomes {7, 9}.
    std::set<std::int64_t> ids(list.values().begin(), list.values().end());
    if (!ids.empty()) pinned.emplace(chat_id, std::move(ids));
  }
  return pinned;
}

void store_pinned_by_channel(const PinnedByChannel& pinned) {
  store::Int64ListMapValue record;
  for (const auto& [chat_id, ids] : pinned) {
    auto& list = (*record.mutable_entries())[chat_id];
    for (std::int64_t id : ids) list.add_values(id);
  }
  app_client_store::set_value(kPinnedByChannelKey, record);
}

void set_pinned_for_channel(std::string_view chat_id, std::set<std::int64_t> message_ids) {
  PINNED_BY_CHANNEL.change([&](PinnedByChannel& pinned) {
    auto found = pinned.find(std::string(chat_id));
    if (message_ids.empty()) {
      if (found == pinned.end()) return false;
      pinned.erase(found);
      return true;
    }
    if (found == pinned.end()) {
      pinned.emplace(std::string(chat_id), std::move(message_ids));
      return true;
    }
    // Compared before the move, so that setting the same ids again reports no change.
    if (found->second == message_ids) return false;
    found->second = std::move(message_ids);
    return true;
  });
}

void set_message_pinned(std::string_view chat_id, std::int64_t message_id, bool pinned) {
  PINNED_BY_CHANNEL.change([&](PinnedByChannel& sets) {
    auto found = sets.find(std::string(chat_id));
    if (!pinned) {
      // The end check must come first, as it guards the iterator; erase gives 0 when the message
      // was not pinned.
      if (found == sets.end() || found->second.erase(message_id) == 0) return false;
      if (found->second.empty()) sets.erase(found);
      return true;
    }
    if (found == sets.end()) found = sets.emplace(std::string(chat_id), std::set<std::int64_t>()).first;
    // A repeated pin inserts nothing and returns false. A set created just above gets its first id
    // here, so it does not stay empty.
    return found->second.insert(message_id).second;
  });
}

}  // namespace tavik::pinned_messages
