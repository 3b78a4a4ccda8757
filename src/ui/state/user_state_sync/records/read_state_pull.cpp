/*
 * Pulls the per-chat read cursors and chat-view flags and folds them into the local store. The
 * coroutine fetches and applies the cursors, then does the same for the flags, testing the session
 * epoch anew after each wait. Cursors are written key by key and the larger value wins, while the
 * flags are gathered in local copies and written once at the end.
 */
#include "src/ui/state/user_state_sync/records/read_state_pull.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "client_store/typed_access.h"
#include "src/models/session_epoch.h"
#include "src/ui/chat_list/chat_list_stores/archived_chats.h"
#include "src/ui/chat_list/chat_list_stores/pin_stores.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::user_state_sync {

namespace {

void store_larger(const std::string& key, std::int64_t server) {
  auto stored = app_client_store::get_value<store::I64Value>(key);
  store::I64Value value;
  value.set_value(std::max(server, stored ? stored->value() : 0));
  app_client_store::set_value(key, value);
}

}  // namespace

void apply_read_cursors(const api::ReadCursors& cursors) {
  for (const auto& [chat_id, cursor] : cursors) {
    if (cursor.last_snowflake) store_larger(local_store::last_seen_key(chat_id), *cursor.last_snowflake);
    if (cursor.last_opened_at_ms)
      store_larger(local_store::last_opened_key(chat_id), *cursor.last_opened_at_ms);
  }
}

void apply_chat_view_states(const api::ChatViewStates& states) {
  chat_list::PinOverrides overrides = chat_list::PIN_OVERRIDES.peek();
  std::set<std::string> archived = chat_list::reload_archived_chats();
  for (const auto& [chat_id, state] : states) {
    if (state.pinned) overrides[chat_id] = *state.pinned;
    if (state.archived == true) archived.insert(chat_id);
    if (state.archived == false) archived.erase(chat_id);
  }
  // Must come before save_archived_chats, which unpins archived chats: this copy may still pin one
  // of them, and setting it later would bring that pin back.
  chat_list::PIN_OVERRIDES.set(std::move(overrides));  // stores it too
  chat_list::save_archived_chats(archived);
}

veltra::Task<void> hydrate_read_state(std::int64_t epoch) {
  auto cursors = co_await api::fetch_read_cursors();
  // The session can change while the fetch is suspended, so the epoch is tested after it.
  if (cursors && models::is_session_epoch_current(epoch)) apply_read_cursors(*cursors);
  auto states = co_await api::fetch_chat_view_states();
  if (states && models::is_session_epoch_current(epoch)) apply_chat_view_states(*states);
}

}  // namespace tavik::user_state_sync
