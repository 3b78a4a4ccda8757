/*
 * Decides whether an ask for a group's channels starts a read, and remembers per group which reads
 * run and which ones left an entry in the cache.
 */
#include "src/ui/chat_list/group_channels_sync/refresh_group_channels.h"

#include <set>
#include <string>

#include "src/models/white_space.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_list/group_channels_sync/group_channels_sync.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"
#include "veltra/vdom/global_state.h"

namespace tavik::group_channels_sync {

namespace {

// Both sets hold trimmed group ids. `running` turns away a second read of the same group; `fresh`
// turns away unforced asks.
struct RefreshState {
  std::set<std::string, std::less<>> running;
  std::set<std::string, std::less<>> fresh;
};

veltra::GlobalState<RefreshState> REFRESH_STATE;

}  // namespace

void refresh_group_channels(std::string_view group_id, bool forced) {
  const std::string group(models::trim_white_space(group_id));
  // This comes before `forced` is looked at, so a forced ask is dropped too while a read of the
  // group runs.
  if (group.empty() || REFRESH_STATE->running.contains(group)) return;
  if (!forced && REFRESH_STATE->fresh.contains(group)) return;
  // Marked before the task is spawned, so an ask made before the task gets to run is already
  // turned away.
  REFRESH_STATE->running.insert(group);
  identity::spawn_for_session([group]() -> veltra::Task<void> {
    co_await refresh_group_channels_task(group);
    REFRESH_STATE->running.erase(group);
    // A failed read leaves no entry to go by; the next ask reads again.
    if (chat_list::GROUP_CHANNELS_CACHE.peek().entries().contains(group)) REFRESH_STATE->fresh.insert(group);
  });
}

}  // namespace tavik::group_channels_sync
