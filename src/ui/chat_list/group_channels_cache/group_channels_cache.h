#pragma once
// GROUP_CHANNELS_CACHE: each group's cached channel records, by group id,
// as stored under "app.chat.group_channels_cache". A group without an entry
// has no cached channels.

#include <optional>
#include <string>
#include <string_view>

#include "client_store/stored_signal.h"
#include "src/ui/chat_list/group_channels_cache/proto/group_channels_cache.pb.h"

namespace tavik::chat_list {

inline constexpr std::string_view kGroupChannelsCacheKey = "app.chat.group_channels_cache";

// The stored cache; absent or undecodable reads as empty.
GroupChannelsCacheMap load_group_channels_cache();

void store_group_channels_cache(const GroupChannelsCacheMap& cache);

inline app_client_store::StoredSignal<GroupChannelsCacheMap> GROUP_CHANNELS_CACHE{load_group_channels_cache,
                                                                                  store_group_channels_cache};

// Puts one record into the group's cached list (created when missing): it
// replaces the record of the same channel_uuid, else it is appended. Stored.
void put_cached_channel(std::string_view group_id, const wire::ChannelRecord& record);

// The name of the group's cached record of the channel `channel_id` (maybe
// blank); none when the group's list holds no such record. Reads
// GROUP_CHANNELS_CACHE (subscribes).
std::optional<std::string> cached_channel_name(std::string_view group_id, std::string_view channel_id);

}  // namespace tavik::chat_list
