/*
 * Brings the client up to date when a Ready frame arrives. apply_ready first merges what the frame
 * itself carries: the moderation verdict, group previews, DM channels and groups. It then starts
 * the pulls that need further requests: the catch-up of recent chats if this frame takes the
 * session's pull, and the user state if the last such pull is long enough ago.
 */
#include <string>
#include <utility>
#include <vector>

#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/call_runtime/frame_arms.h"
#include "src/ui/call_runtime/moderation_verdict.h"
#include "src/ui/call_runtime/open_group_refresh.h"
#include "src/ui/call_runtime/ready_pull.h"
#include "src/ui/call_runtime/realtime_log.h"
#include "src/ui/call_runtime/session_catch_up.h"
#include "src/ui/chat_messages_api/send_result.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/history_sync/chat_catch_up.h"
#include "src/ui/chat_view/mod/globals/chat_view_globals.h"
#include "src/ui/contact_card/friend_state/friendship_rehydrate.h"
#include "src/ui/dm_channels_api/merge_received_dm_channels.h"
#include "src/ui/state/economy/economy_refresh.h"
#include "src/ui/state/group_config_sync/channel_access_refresh.h"
#include "src/ui/state/group_events/group_previews.h"
#include "src/ui/state/group_events/group_refreshes.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/me_sync/me_sync.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "veltra/spawn.h"

namespace tavik::call_runtime {

namespace detail {

namespace {

// Copies the frame's DM channels into the form the merge takes. An empty created_at becomes
// nullopt, so it is not read as a date.
std::vector<dm_channels_api::DmChannelSummary> summaries_of(const wire::Ready& ready) {
  std::vector<dm_channels_api::DmChannelSummary> summaries;
  summaries.reserve(static_cast<std::size_t>(ready.dm_channels_size()));
  for (const auto& channel : ready.dm_channels()) {
    summaries.push_back(
        {.channel_id = channel.channel_id(),
         .peer_tavikaccountid = channel.peer_tavikaccountid(),
         .peer_username = channel.peer_username(),
         .peer_display_name = channel.peer_display_name(),
         .discovery_method = channel.discovery_method(),
         .last_message = channel.last_message(),
         .last_message_id = channel.last_message_id(),
         .created_at = channel.created_at().empty() ? std::nullopt : std::optional(channel.created_at())});
  }
  return summaries;
}

void pull_state_again_if_due() {
  // Returns before the time is touched, so the first Ready after the user state is hydrated still
  // counts as due.
  if (!user_state_sync::USER_STATE_HYDRATED.peek()) return;
  const std::int64_t now = models::now_unix_ms();
  // A reference into the global state: assigning to it below is what stores the time.
  std::int64_t& last = *LAST_READY_PULL_MS;
  // A clock that went back counts as due.
  if (now >= last && now - last < kReadyPullIntervalMs) return;
  // Noted before the pulls start, so another Ready meanwhile does not repeat them. After a pull at
  // 1,000,000, a Ready at 1,299,999 returns above, while one at 1,300,000 or at 999,999 pulls.
  last = now;
  user_state_sync::user_state_sync_effect();
  friend_state::start_friendship_rehydrate();
  economy::refresh_economy_state();
  const std::string group_id(models::trim_white_space(chat_view::OPEN_CHAT_GROUP_ID.peek()));
  // With no group open, only the account's own state is pulled.
  if (group_id.empty()) return;
  group_events::refresh_member_roles(group_id, true);
  group_config_sync::refresh_channel_access(group_id);
  identity::spawn_for_session(refresh_open_group(group_id, open_group_fetches()));
}

}  // namespace

void apply_ready(const wire::Ready& ready) {
  api::on_connection_restored();
  // The session's pull, unless its wait for this frame ran out and pulled.
  const bool pull = take_session_pull();
  // A new session: what the chats were sent meanwhile is unknown to them.
  if (pull) conversation::forget_currency();
  // The presence check matters: an unset submessage reads as a default one with verdict 0, which
  // would lift a ban. Null leaves the state as it stands.
  apply_moderation_verdict(ready.has_moderation() ? &ready.moderation() : nullptr, "ready");
  me_sync::ensure_me_loaded();
  realtime_log()->info("[ready] received: dm_channels={} groups={}", ready.dm_channels_size(),
                       ready.groups_size());
  group_events::merge_group_preview_snapshots(ready.group_preview_snapshots());
  dm_channels_api::merge_received_dm_channels(summaries_of(ready));
  group_events::apply_server_group_list(ready.groups());
  realtime_log()->info("[ready] after merge: RECEIVED_DM_CHANNELS len={}",
                       inbound_dm_records::RECEIVED_DM_CHANNELS.peek().size());
  // Queued before the pulls, so the merged snapshot need not wait for their answers.
  signal_queue::queue_refresh_tick();
  // Started after the merges above, so it works from the lists this frame brought.
  if (pull) identity::spawn_for_session(history_sync::catch_up_recent_chats());
  // Has its own time limit and does not look at `pull`, so one Ready may start both pulls, either
  // or neither.
  pull_state_again_if_due();
}

}  // namespace detail

}  // namespace tavik::call_runtime
