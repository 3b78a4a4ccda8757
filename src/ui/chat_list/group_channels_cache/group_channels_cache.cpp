/*
 * Loads, saves and queries the cached channel records, grouped by group id. The load and store
 * functions are the two ends of the GROUP_CHANNELS_CACHE signal, so callers change the map through
 * with_mut and leave the saving to the signal.
 */
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"

#include <algorithm>
#include <string>

#include "client_store/typed_access.h"

namespace tavik::chat_list {

GroupChannelsCacheMap load_group_channels_cache() {
  return app_client_store::get_value<GroupChannelsCacheMap>(kGroupChannelsCacheKey)
      .value_or(GroupChannelsCacheMap{});
}

void store_group_channels_cache(const GroupChannelsCacheMap& cache) {
  app_client_store::set_value(kGroupChannelsCacheKey, cache);
}

void put_cached_channel(std::string_view group_id, const wire::ChannelRecord& record) {
  GROUP_CHANNELS_CACHE.with_mut([&](GroupChannelsCacheMap& cache) {
    // Indexing a protobuf map creates an empty list for a group not seen before, so a group's
    // first record needs no case of its own. The id is used exactly as passed, blanks included.
    auto* entries = (*cache.mutable_entries())[std::string(group_id)].mutable_entries();
    auto same = std::ranges::find(*entries, record.channel_uuid(), &wire::ChannelRecord::channel_uuid);
    if (same != entries->end()) {
      *same = record;
    } else {
      *entries->Add() = record;
    }
  });
}

std::optional<std::string> cached_channel_name(std::string_view group_id, std::string_view channel_id) {
  const auto& groups = GROUP_CHANNELS_CACHE.read().entries();
  // find, unlike indexing, adds no entry for an unknown group.
  const auto it = groups.find(std::string(group_id));
  if (it == groups.end()) return std::nullopt;
  for (const auto& record : it->second.entries()) {
    if (record.channel_uuid() == channel_id) return record.name();
  }
  return std::nullopt;
}

}  // namespace tavik::chat_list
