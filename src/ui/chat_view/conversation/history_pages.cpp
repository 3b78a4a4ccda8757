#include "src/ui/chat_view/conversation/history_pages.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "src/ui/calls/call_log_record.h"
#include "src/ui/chat_history_api/history_throttle.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_local/last_delivered.h"
#include "src/ui/chat_local/seen_map.h"
#include "src/ui/chat_local/shared_messages/shared_messages.h"
#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/reaction_index.h"
#include "src/ui/chat_view/history_sync/chat_side_loads.h"
#include "src/ui/chat_view/history_sync/history_call_lines.h"
#include "src/ui/chat_view/history_sync/history_sync.h"
#include "src/ui/chat_view/history_sync/latest_page_merge.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/time.h"

namespace tavik::conversation {

namespace {

// Whether the conversation still shows `chat` ("self" is the own notes
// chat). One whose view is gone shows nothing.
bool shows_chat(const Conversation& state, const std::string& chat) {
  if (!state.chat_key.alive()) return false;
  const std::string key = state.chat_key.peek();
  if (key == "self") return chat_local::self_notes_chat_id() == chat;
  return key == chat;
}

std::vector<std::int64_t> row_ids(const std::vector<wire::MessageRow>& rows) {
  std::vector<std::int64_t> ids;
  ids.reserve(rows.size());
  for (const auto& row : rows) ids.push_back(row.message_id());
  return ids;
}

// The cursor as the state keeps it: 0 is "nothing older".
std::uint64_t cursor_value(const std::optional<std::int64_t>& cursor) {
  return cursor && *cursor > 0 ? static_cast<std::uint64_t>(*cursor) : 0;
}

bool has_call_lines(const std::vector<wire::MessageRow>& rows) {
  return std::any_of(rows.begin(), rows.end(), [](const wire::MessageRow& row) {
    return calls::parse_call_record_body(row.body()).has_value();
  });
}

std::optional<std::string_view> own_view(const std::optional<std::string>& own) {
  if (!own) return std::nullopt;
  return std::string_view(*own);
}

// Releases the latest-page guard of `chat` however the task ends: a closed
// view cancels the task, and a guard left set would keep that chat's first
// page from ever loading again.
// A page the service could not give just now (busy, failing, or lost on
// the way) is asked for again after these pauses: a refresh after a
// reconnect must end with the newest rows, or the open chat keeps edits and
// deletes the store already has out of sight. Bounded, so a chat opened
// offline does not ask for ever; the next reconnect asks again.
constexpr std::array<std::int64_t, 4> kLatestPageRetryMs = {1000, 2000, 4000, 8000};

bool may_ask_again(const api::ApiError& error) {
  using Kind = api::ApiError::Kind;
  return error.kind == Kind::Network ||
         (error.kind == Kind::Other && (error.status == 429 || error.status >= 500));
}

class HistoryRequestRelease {
 public:
  explicit HistoryRequestRelease(std::string chat) : chat_(std::move(chat)) {}
  HistoryRequestRelease(const HistoryRequestRelease&) = delete;
  HistoryRequestRelease& operator=(const HistoryRequestRelease&) = delete;
  ~HistoryRequestRelease() {
    if (*LAST_HISTORY_REQUEST == chat_) LAST_HISTORY_REQUEST->reset();
  }

 private:
  std::string chat_;
};

}  // namespace

veltra::Task<void> load_chat_history_page(Conversation state, std::string chat) {
  HistoryRequestRelease release(chat);
  std::int64_t requested_at_ms = veltra::wall_clock_unix_ms();
  auto page = co_await history_sync::sync_chat_history(chat, kLatestPageLimit, std::nullopt);
  // A refusal moments ago (a background fetch's) holds the request back; the
  // open chat asks again once that pause is over, so it still loads, or
  // learns why the service refuses it.
  std::size_t retries = 0;
  while (!page && shows_chat(state, chat)) {
    std::int64_t pause_ms = 0;
    if (page.error().paused) {
      pause_ms = api::kHistoryRefusalPauseMs;
    } else if (may_ask_again(page.error().error) && retries < kLatestPageRetryMs.size()) {
      pause_ms = kLatestPageRetryMs[retries++];
    } else {
      break;
    }
    co_await veltra::sleep(pause_ms);
    if (!shows_chat(state, chat)) co_return;
    requested_at_ms = veltra::wall_clock_unix_ms();
    page = co_await history_sync::sync_chat_history(chat, kLatestPageLimit, std::nullopt);
  }
  if (!page || !shows_chat(state, chat)) co_return;

  const std::int64_t now_ms = veltra::wall_clock_unix_ms();
  if (!state.first_page_loaded.peek()) {
    state.history_cursor.set(cursor_value(page->next_cursor));
    state.first_page_loaded.set(true);
    chat_local::note_old_messages_seen(chat, row_ids(page->rows), now_ms);
  }
  note_latest_page(chat, state.history_cursor.peek());
  // From here the chat opens from what it keeps until the next session.
  veltra::log::logger("chat_history")
      ->info("[latest-page] `{}`: {} rows in, kept current", chat, page->rows.size());
  api::index_row_reactions(chat, page->rows);

  history_sync::LatestPageContext context;
  context.now_secs = now_ms / 1000;
  context.requested_at_ms = requested_at_ms;
  context.outbox_has = [](std::string_view nonce) { return api::outbox_has(nonce); };
  context.own_account_id = identity::signed_in_account_id();
  const std::vector<wire::ChatMessage>& shown = state.messages.peek().items;
  auto merged = history_sync::merge_latest_page(shown, *page, state.next_local_id.peek(), context);
  // The page's call lines close the open ones here as they did in the store,
  // which this list replaces.
  if (!merged && !has_call_lines(page->rows)) co_return;
  std::vector<wire::ChatMessage> list = merged ? std::move(merged->messages) : shown;
  const bool calls_settled = history_sync::settle_call_lines_in(list, page->rows, context.now_secs);
  if (!merged && !calls_settled) co_return;

  if (merged) state.next_local_id.set(merged->next_local_id);
  if (!same_messages(shown, list)) state.messages.set(ChatMessageList{list});
  chat_local::save_chat_messages_local(chat, std::move(list));
  if (!merged) co_return;
  if (merged->delivered_up_to) chat_local::bump_last_delivered(chat, *merged->delivered_up_to);
  if (merged->read_up_to)
    identity::spawn_for_session(history_sync::report_chat_read(chat, *merged->read_up_to));
}

veltra::Task<void> load_history_around(Conversation state, HistoryWindow window, std::string chat,
                                       std::int64_t message_id) {
  const std::int64_t before =
      message_id == std::numeric_limits<std::int64_t>::max() ? message_id : message_id + 1;
  auto page = co_await history_sync::sync_chat_history(chat, kAroundPageLimit, before);
  if (!shows_chat(state, chat)) co_return;
  if (!page) {
    window.last_target_request.set(std::nullopt);
    co_return;
  }
  api::index_row_reactions(chat, page->rows);

  const auto own = identity::signed_in_account_id();
  auto appended = history_sync::append_history_rows(state.messages.peek().items, page->rows,
                                                    state.next_local_id.peek(), own_view(own));
  if (appended.appended == 0) co_return;
  state.next_local_id.set(appended.next_local_id);
  history_sync::settle_call_lines_in(appended.messages, page->rows, veltra::wall_clock_unix_ms() / 1000);

  const auto& list = appended.messages;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const bool target = list[i].has_server_message_id()
                            ? list[i].server_message_id() == message_id
                            : static_cast<std::int64_t>(list[i].id()) == message_id;
    if (!target) continue;
    window.render_window.set(chat_view::window_showing(list, chat_view::span_around(list.size(), i)));
    break;
  }
  state.messages.set(ChatMessageList{std::move(appended.messages)});
}

veltra::Task<void> load_older_history(Conversation state, veltra::Signal<chat_view::RowWindow> render_window,
                                      std::string chat, std::int64_t cursor) {
  auto page = co_await history_sync::sync_chat_history(chat, kOlderPageLimit, cursor);
  if (!state.loading_older.alive()) co_return;
  if (!page || !shows_chat(state, chat)) {
    state.loading_older.set(false);
    co_return;
  }
  chat_local::note_old_messages_seen(chat, row_ids(page->rows), veltra::wall_clock_unix_ms());

  const auto own = identity::signed_in_account_id();
  auto appended = history_sync::append_history_rows(state.messages.peek().items, page->rows,
                                                    state.next_local_id.peek(), own_view(own));
  if (appended.appended > 0) {
    state.next_local_id.set(appended.next_local_id);
    history_sync::settle_call_lines_in(appended.messages, page->rows, veltra::wall_clock_unix_ms() / 1000);
    // One list for the view and the chat's pending save, shared, not copied.
    const chat_local::SharedMessages list(std::move(appended.messages));
    render_window.set(chat_view::window_showing(
        list, chat_view::span_older(chat_view::span_in(list, render_window.peek()), appended.appended)));
    state.messages.set(ChatMessageList{list});
    chat_local::save_chat_messages_local(chat, list);
  }
  state.history_cursor.set(cursor_value(page->next_cursor));
  state.loading_older.set(false);
}

}  // namespace tavik::conversation
