/*
 * Reads a group's channel list from the groups API and swaps it into the channel cache in one
 * step.
 */
#include "src/ui/chat_list/group_channels_sync/group_channels_sync.h"

#include <utility>

#include "client_store/typed_access.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/groups_api/group_channels.h"

namespace tavik::group_channels_sync {

veltra::Task<void> refresh_group_channels_task(std::string group_id) {
  auto channels = co_await groups_api::list_all_group_channels_bounded(group_id);
  // Leaving before the cache is touched keeps the earlier list. A successful read without channels
  // goes on and stores an empty list.
  if (!channels) co_return;
  chat_list::ChannelRecordsList list;
  for (auto& channel : *channels) *list.add_entries() = std::move(channel);
  // The request gets the id as passed, but the cache key is trimmed: " g8 " is stored under "g8".
  const std::string key(models::trim_white_space(group_id));
  chat_list::GROUP_CHANNELS_CACHE.with_mut(
      [&](chat_list::GroupChannelsCacheMap& cache) { (*cache.mutable_entries())[key] = std::move(list); });
}

}  // namespace tavik::group_channels_sync
