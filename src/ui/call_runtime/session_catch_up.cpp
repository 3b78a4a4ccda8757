/*
 * Makes sure that an open session gets its pull even when no Ready frame arrives. SESSION_PULL
 * holds the latest session's generation and whether its pull was made; the timed wait and
 * take_session_pull both set that flag, and whichever comes first pulls.
 */
#include "src/ui/call_runtime/session_catch_up.h"

#include <utility>

#include "src/ui/call_runtime/realtime_channel.h"
#include "src/ui/call_runtime/realtime_log.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/history_sync/chat_catch_up.h"
#include "src/ui/dm_channels_api/dm_channel_list.h"
#include "src/ui/dm_channels_api/merge_received_dm_channels.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "veltra/task.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::call_runtime {

namespace {

struct SessionPull {
  std::uint64_t generation = 0;  // the session whose pull is owed or made
  bool made = false;
};

veltra::GlobalState<SessionPull> SESSION_PULL;

// What the Ready frame would have brought, asked of the service instead.
veltra::Task<void> pull_without_ready() {
  realtime_log()->info("[ready] none within {} ms of the session's open: pulling what it would have brought",
                       kReadyWaitMs);
  conversation::forget_currency();
  signal_queue::queue_refresh_tick();
  auto summaries = co_await dm_channels_api::fetch_dm_channel_list();
  // A failed fetch does not end the pull: the catch-up below runs either way.
  if (summaries) {
    dm_channels_api::merge_received_dm_channels(std::move(*summaries));
  } else {
    realtime_log()->info("[ready] the DM channel list could not be fetched; catching up the known chats");
  }
  co_await history_sync::catch_up_recent_chats();
}

}  // namespace

// Replacing the whole record also outdates earlier waits: if generation 5 opens while the wait of
// 4 still sleeps, that wait finds 5 and returns.
void await_session_ready(std::uint64_t generation) {
  *SESSION_PULL = SessionPull{.generation = generation};
  identity::spawn_for_session([generation]() -> veltra::Task<void> {
    co_await veltra::sleep(kReadyWaitMs);
    SessionPull& pull = *SESSION_PULL;
    // A session that closed meanwhile leaves its pull to the next one.
    if (pull.generation != generation || pull.made || !realtime_channel_open()) co_return;
    // Set before the first suspension, so that a Ready arriving while the list is being fetched
    // does not pull a second time.
    pull.made = true;
    co_await pull_without_ready();
  });
}

bool take_session_pull() { return !std::exchange(SESSION_PULL->made, true); }

}  // namespace tavik::call_runtime
