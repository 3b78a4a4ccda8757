/*
 * Fills the channel and message caches of groups through one queue that a single coroutine works
 * off. Starting a bootstrap appends a group with its account and spawns the runner if none is
 * active; the runner takes the front entry, awaits its whole fetch and goes on until the queue is
 * empty. The queue and its running flag are shared between the two, and everything runs on one
 * thread, so they can only change under the runner while it is suspended.
 */
#include "src/ui/state/group_lifecycle/group_bootstrap.h"

#include <utility>

#include "src/ui/chat_history_api/chat_history.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/merge_fetched_rows.h"
#include "src/ui/chat_view/history_sync/history_sync.h"
#include "src/ui/groups_api/group_channels.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"

namespace tavik::group_lifecycle {

namespace {

std::shared_ptr<spdlog::logger> log() { return veltra::log::logger("group_lifecycle"); }

veltra::Task<void> run_bootstraps() {
  // Checked again after each bootstrap, so groups queued during an await are taken by this same
  // runner.
  while (!GROUP_BOOTSTRAPS->waiting.empty()) {
    // The entry is moved out and popped before the await, so the queue holds only work not yet
    // begun while this coroutine is suspended.
    auto [group, account] = std::move(GROUP_BOOTSTRAPS->waiting.front());
    GROUP_BOOTSTRAPS->waiting.pop_front();
    co_await bootstrap_group_history(std::move(group), std::move(account));
  }
  // Nothing suspends between the last empty check and this line. A group queued later therefore
  // finds the flag false and gets a new runner.
  GROUP_BOOTSTRAPS->running = false;
}

}  // namespace

veltra::Task<void> bootstrap_group_history(std::string group_id, std::string account_id) {
  auto channels = co_await groups_api::list_all_group_channels_bounded(group_id);
  if (!channels) {
    log()->warn(
        "[group-bootstrap-history] list_all_group_channels_bounded returned None for `{}` (no token, network "
        "error, or gateway error)",
        group_id);
    co_return;
  }
  if (!channels->empty()) {
    chat_list::GROUP_CHANNELS_CACHE.change([&](chat_list::GroupChannelsCacheMap& cache) {
      chat_list::ChannelRecordsList list;
      for (const wire::ChannelRecord& channel : *channels) *list.add_entries() = channel;
      (*cache.mutable_entries())[group_id] = std::move(list);
      return true;
    });
  }
  std::size_t new_rows = 0;
  for (const wire::ChannelRecord& channel : *channels) {
    // Such a channel stays in the cached list above, but there is no id to ask history for.
    if (channel.channel_uuid().empty()) continue;
    auto page =
        co_await api::fetch_chat_history(channel.channel_uuid(), kBootstrapHistoryLimit, std::nullopt);
    if (!page) {
      // A group the service refuses says why when its channel opens.
      history_sync::note_group_refusal(channel.channel_uuid(), page.error());
      log()->warn("[group-bootstrap-history] fetch_chat_history returned None for channel `{}` of group `{}`",
                  channel.channel_uuid(), group_id);
      continue;
    }
    // Copied rather than moved, because the log line below still reads the size of page->rows.
    google::protobuf::RepeatedPtrField<wire::MessageRow> rows(page->rows.begin(), page->rows.end());
    // An empty account id means nobody was signed in when the group was queued; it is passed on as
    // no account, not as an empty one.
    const std::size_t added = chat_local::merge_fetched_rows(
        channel.channel_uuid(), rows,
        account_id.empty() ? std::nullopt : std::optional<std::string_view>(account_id));
    new_rows += added;
    log()->info("[group-bootstrap-history] `{}` (group `{}`): fetched {} rows, {} newly persisted to cache",
                channel.channel_uuid(), group_id, page->rows.size(), added);
  }
  if (new_rows > 0) signal_queue::queue_refresh_tick();
}

void start_group_bootstraps(const std::vector<std::string>& group_ids) {
  const std::string account = identity::signed_in_account_id().value_or(std::string());
  for (const std::string& group : group_ids) GROUP_BOOTSTRAPS->waiting.emplace_back(group, account);
  if (GROUP_BOOTSTRAPS->running || GROUP_BOOTSTRAPS->waiting.empty()) return;
  // Set before the spawn, so a second call can't start another runner before this one has taken
  // its first step.
  GROUP_BOOTSTRAPS->running = true;
  identity::spawn_for_session(run_bootstraps());
}

}  // namespace tavik::group_lifecycle
