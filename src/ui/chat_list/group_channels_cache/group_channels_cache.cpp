#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"

#include "client_store/typed_access.h"

namespace tavik::chat_list {

GroupChannelsCacheMap load_group_channels_cache() {
  return app_client_store::get_value<GroupChannelsCacheMap>(kGroupChannelsCacheKey)
      .value_or(GroupChannelsCacheMap{});
}

void store_group_channels_cache(const GroupChannelsCacheMap& cache) {
  app_client_store::set_value(kGroupChannelsCacheKey, cache);
}

}  // namespace tavik::chat_list
