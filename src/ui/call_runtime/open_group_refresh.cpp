/*
 * Fetches the open group's channels, configuration and members in turn and stores the first two.
 * open_group_fetches chooses the requests, and refresh_open_group awaits them one by one.
 */
#include "src/ui/call_runtime/open_group_refresh.h"

#include <utility>

#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/groups_api/group_channels.h"
#include "src/ui/groups_api/group_config.h"
#include "src/ui/state/group_events/group_refreshes.h"

namespace tavik::call_runtime {

OpenGroupFetches service_group_fetches() {
  return {.channels = groups_api::list_all_group_channels_bounded,
          .config = groups_api::fetch_group_config,
          .members = group_events::list_group_members};
}

namespace {
// Created empty on first use, so the service's requests apply until something is installed.
OpenGroupFetches& installed_fetches() {
  static OpenGroupFetches fetches;
  return fetches;
}
}  // namespace

OpenGroupFetches open_group_fetches() {
  OpenGroupFetches fetches = service_group_fetches();
  const OpenGroupFetches& installed = installed_fetches();
  // Chosen one by one: a test that installs only `config` keeps the service's other two.
  if (installed.channels) fetches.channels = installed.channels;
  if (installed.config) fetches.config = installed.config;
  if (installed.members) fetches.members = installed.members;
  return fetches;
}

namespace testing {
void install_open_group_fetches(OpenGroupFetches fetches) { installed_fetches() = std::move(fetches); }
}  // namespace testing

// Both parameters are taken by value, because the coroutine still needs them after the caller has
// gone on.
veltra::Task<void> refresh_open_group(std::string group_id, OpenGroupFetches fetches) {
  if (auto channels = co_await fetches.channels(group_id)) {
    chat_list::GROUP_CHANNELS_CACHE.with_mut([&](chat_list::GroupChannelsCacheMap& cache) {
      auto& list = (*cache.mutable_entries())[group_id];
      // Cleared before filling, so channels the server no longer lists disappear. A failed fetch
      // never gets here and keeps the old list.
      list.clear_entries();
      for (auto& channel : *channels) *list.add_entries() = std::move(channel);
    });
  }
  if (auto config = co_await fetches.config(group_id))
    group_events::apply_group_config_snapshot(group_id, *config);
  co_await fetches.members(group_id);
}

}  // namespace tavik::call_runtime
