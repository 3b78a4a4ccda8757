/*
 * Keeps the last activity of each chat in a map within the shared chat-local state. Every access
 * loads the map first, and a change marks it for the next flush instead of writing at once. A chat
 * with no entry is dated from its cached messages, and that answer goes back through
 * touch_chat_recency.
 */
#include "src/ui/chat_local/recency_index.h"

#include <algorithm>

#include "client_store/typed_access.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/chat_local_state.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::chat_local {

void load_recency_index() {
  auto& state = detail::chat_local_state();
  // An index that loaded as empty counts as loaded too, so the store isn't read again.
  if (state.recency) return;
  state.recency = app_client_store::get_value<store::I64MapValue>(local_store::kRecencyIndexKey)
                      .value_or(store::I64MapValue{});
}

void touch_chat_recency(std::string_view chat_id, std::int64_t unix_seconds) {
  if (unix_seconds < 1) return;
  load_recency_index();
  auto& state = detail::chat_local_state();
  auto& entries = *state.recency->mutable_entries();
  auto [it, inserted] = entries.try_emplace(std::string(chat_id), unix_seconds);
  if (!inserted) {
    if (it->second >= unix_seconds) return;
    it->second = unix_seconds;
  }
  // Reached only when an entry was added or raised, so a touch without effect causes no store
  // write.
  detail::note_recency_changed();
}

std::optional<std::int64_t> chat_last_activity_ms(std::string_view chat_id) {
  load_recency_index();
  const auto& entries = detail::chat_local_state().recency->entries();
  if (auto it = entries.find(std::string(chat_id)); it != entries.end()) return it->second;

  const auto messages = load_cached_chat_messages(chat_id);
  if (!messages) return std::nullopt;
  std::int64_t newest = 0;
  for (const auto& m : *messages) newest = std::max(newest, m.sent_at_ts());
  // Messages without a send time read as 0, so a result of 0 means that none was dated.
  if (newest < 1) return std::nullopt;
  touch_chat_recency(chat_id, newest);
  return newest;
}

}  // namespace tavik::chat_local
