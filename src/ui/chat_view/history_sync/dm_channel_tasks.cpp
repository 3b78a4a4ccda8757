#include "src/ui/chat_view/history_sync/dm_channel_tasks.h"

#include "src/ui/chat_local/merge_fetched_rows.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_hints.h"
#include "src/ui/chat_messages_api/dm_routes/resolve_dm_room.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/history_sync/history_sync.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "veltra/logging.h"

namespace tavik::history_sync {

veltra::Task<void> resolve_dm_for_peer_task(std::optional<std::string> peer_account_key) {
  co_await api::resolve_dm_room_task(api::new_dm_peer_hint(std::move(peer_account_key)));
}

veltra::Task<std::optional<std::size_t>> bootstrap_dm_history(std::string channel_id,
                                                              std::optional<std::string> own_account_key) {
  auto log = veltra::log::logger("friends");
  auto page = co_await sync_chat_history(channel_id, 100, std::nullopt);
  if (!page) {
    log->warn(
        "[dm-bootstrap-history] fetch_chat_history returned None for `{}` (no token, 403 backoff, network "
        "error, or "
        "gateway error — see fetch_chat_history's own clog_warn for which)",
        channel_id);
    // A refusal stands; an exchange that never completed, or a server that
    // failed, leaves the page owed.
    const api::ApiError& error = page.error().error;
    using Kind = api::ApiError::Kind;
    if (error.kind == Kind::Network || error.kind == Kind::SignedOut ||
        (error.kind == Kind::Other && error.status >= 500)) {
      co_return std::nullopt;
    }
    co_return 0;
  }
  const std::optional<std::string> own = own_account_key ? own_account_key : identity::signed_in_account_id();
  google::protobuf::RepeatedPtrField<wire::MessageRow> rows(page->rows.begin(), page->rows.end());
  const std::size_t added = chat_local::merge_fetched_rows(
      channel_id, rows, own ? std::optional<std::string_view>(*own) : std::nullopt);
  log->info("[dm-bootstrap-history] `{}`: fetched {} rows, {} newly persisted to cache", channel_id,
            page->rows.size(), added);
  if (added > 0) {
    signal_queue::queue_refresh_tick();
    // The throttle may drop that bump; writing the list back always re-renders an open chat.
    chat_view::CHAT_MESSAGES.set(chat_view::CHAT_MESSAGES.peek());
    // The chat list's rows read their times and previews from the stored
    // messages, which no signal carries: they rebuild from these records.
    inbound_dm_records::RECEIVED_DM_CHANNELS.notify();
  }
  co_return added;
}

}  // namespace tavik::history_sync
