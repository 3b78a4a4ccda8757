#include "src/ui/chat_local/chat_cache.h"

#include <algorithm>
#include <limits>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/ui/chat_local/chat_local_state.h"
#include "src/ui/chat_local/message_expiry.h"
#include "src/ui/chat_local/recency_index.h"
#include "src/ui/local_store/chat_keep_rule.h"
#include "src/ui/local_store/saturating.h"
#include "src/ui/local_store/store_keys.h"
#include "veltra/vdom/global_state.h"

namespace tavik::chat_local {

namespace {

// The newest send time of the list, ignoring unknown (0) and negative ones.
std::int64_t newest_send_time(const std::vector<wire::ChatMessage>& messages) {
  std::int64_t newest = 0;
  for (const auto& m : messages) newest = std::max(newest, m.sent_at_ts());
  return newest;
}

// A stored list as decoded, and until when a load of the same bytes would
// give the same messages and change nothing.
struct DecodedList {
  std::string bytes;
  // The store's write generation when `bytes` were last found to be the
  // key's: while it stays, the bytes need no comparison.
  std::uint64_t checked_generation = 0;
  std::int64_t unchanged_until_ms = std::numeric_limits<std::int64_t>::min();
  std::vector<wire::ChatMessage> messages;
};

veltra::GlobalState<app_client_store::StringMap<DecodedList>> DECODED_LISTS;

std::int64_t saturating_ms(std::int64_t seconds) {
  std::int64_t ms;
  if (__builtin_mul_overflow(seconds, 1000, &ms)) return std::numeric_limits<std::int64_t>::max();
  return ms;
}

// Until when (exclusive) loading this stored list leaves it as it is: before
// its refresh time, and before its oldest dated message meets the 30-day
// rule. None when a load now would prune, refresh or remove it; a list with
// a negative send time is left to the load (its seen map decides).
std::optional<std::int64_t> unchanged_until(std::int64_t expires_at_ms,
                                            const std::vector<wire::ChatMessage>& messages,
                                            std::int64_t now) {
  if (local_store::saturating_sub(expires_at_ms, now) < kChatCacheRefreshThresholdMs) return std::nullopt;
  std::int64_t until = local_store::saturating_sub(expires_at_ms, kChatCacheRefreshThresholdMs);
  const std::int64_t cutoff = local_store::saturating_sub(now, kMessageAgeLimitMs) / 1000;
  for (const wire::ChatMessage& m : messages) {
    const std::int64_t sent = m.sent_at_ts();
    if (sent == 0) continue;
    if (sent < 0 || sent < cutoff) return std::nullopt;
    until = std::min(until, local_store::saturating_add(saturating_ms(sent), kMessageAgeLimitMs));
  }
  return until;
}

}  // namespace

void save_chat_messages_local(std::string_view chat_id, std::vector<wire::ChatMessage> messages) {
  auto& pending = detail::chat_local_state().pending;
  if (!local_store::keep_chat_locally(chat_id)) {
    if (auto it = pending.find(chat_id); it != pending.end()) pending.erase(it);
    app_client_store::remove_value(local_store::chat_messages_key(chat_id));
    return;
  }
  const std::int64_t newest = newest_send_time(messages);
  if (auto it = pending.find(chat_id); it != pending.end()) {
    it->second = std::move(messages);
  } else {
    pending.emplace(std::string(chat_id), std::move(messages));
  }
  auto& state = detail::chat_local_state();
  if (auto it = state.pending_stamps.find(chat_id); it != state.pending_stamps.end()) {
    it->second = ++state.last_stamp;
  } else {
    state.pending_stamps.emplace(std::string(chat_id), ++state.last_stamp);
  }
  detail::note_chat_list_saved();
  if (newest >= 1) touch_chat_recency(chat_id, newest);
}

std::uint64_t pending_list_stamp(std::string_view chat_id) {
  const auto& state = detail::chat_local_state();
  if (!state.pending.contains(chat_id)) return 0;
  const auto it = state.pending_stamps.find(chat_id);
  return it == state.pending_stamps.end() ? 0 : it->second;
}

std::uint64_t change_pending_list(std::string_view chat_id, std::uint64_t stamp,
                                  const std::function<void(std::vector<wire::ChatMessage>&)>& change) {
  if (stamp == 0 || pending_list_stamp(chat_id) != stamp) return 0;
  auto& pending = detail::chat_local_state().pending;
  const auto it = pending.find(chat_id);
  std::vector<wire::ChatMessage> list = std::move(it->second);
  change(list);
  save_chat_messages_local(chat_id, std::move(list));
  return pending_list_stamp(chat_id);
}

std::vector<std::string> cached_chat_ids() {
  std::vector<std::string> ids;
  for (std::string& key : app_client_store::keys_with_prefix(local_store::kChatMessagesPrefix)) {
    ids.push_back(key.substr(local_store::kChatMessagesPrefix.size()));
  }
  for (const auto& [chat_id, _] : detail::chat_local_state().pending) ids.emplace_back(chat_id);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

std::optional<std::vector<wire::ChatMessage>> load_cached_chat_messages(std::string_view chat_id) {
  const auto& pending = detail::chat_local_state().pending;
  if (auto it = pending.find(chat_id); it != pending.end()) return it->second;

  const std::string key = local_store::chat_messages_key(chat_id);
  // The messages are decoded straight into the list handed out.
  std::vector<wire::ChatMessage> messages;
  auto stored = app_client_store::get_value_with_list<wire::CachedChatMessages>(
      key, wire::CachedChatMessages::kMessagesFieldNumber, messages);
  if (!stored) return std::nullopt;
  // Saturating: a corrupt expiry far in the past must not wrap into a valid one.
  const std::int64_t remaining = local_store::saturating_sub(stored->expires_at_ms(), models::now_unix_ms());
  if (remaining <= 0) {
    app_client_store::remove_value(key);
    return std::nullopt;
  }
  const std::size_t before = messages.size();
  messages = drop_expired_cached_messages(chat_id, std::move(messages));
  if (messages.size() != before || remaining < kChatCacheRefreshThresholdMs) {
    save_chat_messages_local(chat_id, messages);
  }
  return messages;
}

const std::vector<wire::ChatMessage>* cached_chat_messages_view(std::string_view chat_id) {
  const auto& pending = detail::chat_local_state().pending;
  if (auto it = pending.find(chat_id); it != pending.end()) return &it->second;

  auto& decoded = *DECODED_LISTS;
  auto found = decoded.find(chat_id);
  const std::int64_t now = models::now_unix_ms();
  const std::uint64_t generation = app_client_store::write_generation();
  if (found != decoded.end() && now < found->second.unchanged_until_ms &&
      found->second.checked_generation == generation) {
    return &found->second.messages;
  }
  const std::string key = local_store::chat_messages_key(chat_id);
  const std::string* bytes = app_client_store::stored_bytes(key);
  // An entry is emptied, never erased, so a list lent earlier stays a list.
  const auto forget = [&] {
    if (found == decoded.end()) return;
    found->second.bytes.clear();
    found->second.unchanged_until_ms = std::numeric_limits<std::int64_t>::min();
    found->second.messages.clear();
  };
  if (!bytes) {
    forget();
    return nullptr;
  }
  if (found != decoded.end() && now < found->second.unchanged_until_ms && found->second.bytes == *bytes) {
    found->second.checked_generation = generation;
    return &found->second.messages;
  }
  if (found == decoded.end()) found = decoded.emplace(std::string(chat_id), DecodedList{}).first;
  DecodedList& entry = found->second;
  std::vector<wire::ChatMessage> messages;
  auto stored = app_client_store::get_value_with_list<wire::CachedChatMessages>(
      key, wire::CachedChatMessages::kMessagesFieldNumber, messages);
  if (!stored) {
    forget();
    return nullptr;
  }
  if (auto until = unchanged_until(stored->expires_at_ms(), messages, now)) {
    entry.bytes = *bytes;
    entry.checked_generation = app_client_store::write_generation();
    entry.unchanged_until_ms = *until;
    entry.messages = std::move(messages);
    return &entry.messages;
  }
  // The load prunes, refreshes or removes the list: it does so here, and
  // what it leaves is kept only until the next call.
  std::optional<std::vector<wire::ChatMessage>> loaded = load_cached_chat_messages(chat_id);
  if (!loaded) {
    forget();
    return nullptr;
  }
  entry.bytes.clear();
  entry.unchanged_until_ms = std::numeric_limits<std::int64_t>::min();
  entry.messages = std::move(*loaded);
  return &entry.messages;
}

void forget_chat_local(std::string_view chat_id) {
  auto& state = detail::chat_local_state();
  if (auto it = state.pending.find(chat_id); it != state.pending.end()) state.pending.erase(it);
  app_client_store::remove_value(local_store::chat_messages_key(chat_id));
  load_recency_index();
  if (state.recency->mutable_entries()->erase(std::string(chat_id)) > 0) detail::note_recency_changed();
}

}  // namespace tavik::chat_local
