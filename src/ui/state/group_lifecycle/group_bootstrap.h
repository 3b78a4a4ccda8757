#pragma once
// The channels and recent history of a group that is new to the local list,
// fetched into the local caches. Main thread only.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "veltra/task.h"
#include "veltra/vdom/global_state.h"

namespace tavik::group_lifecycle {

// History pages fetched per channel.
inline constexpr std::uint32_t kBootstrapHistoryLimit = 100;

// 1. The group's channels (list_all_group_channels_bounded); none: logged,
//    done.
// 2. A non-empty list replaces the group's GROUP_CHANNELS_CACHE entry.
// 3. Per channel with an id, in order: its newest 100 messages, merged into
//    the chat's cached list (a failed fetch is logged and skipped).
// 4. When any message was new, the refresh tick.
veltra::Task<void> bootstrap_group_history(std::string group_id, std::string account_id);

struct BootstrapQueue {
  std::deque<std::pair<std::string, std::string>> waiting;  // (group, account)
  bool running = false;
};
inline veltra::GlobalState<BootstrapQueue> GROUP_BOOTSTRAPS;

// Queues a bootstrap per group, with the signed-in account read now, and
// starts the runner unless it runs: bootstraps run one at a time.
void start_group_bootstraps(const std::vector<std::string>& group_ids);

}  // namespace tavik::group_lifecycle
