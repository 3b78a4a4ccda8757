#include "src/ui/chat_local/chat_cache.h"

#include <google/protobuf/io/coded_stream.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/ui/chat_local/chat_local_state.h"
#include "src/ui/chat_local/chat_messages_writer.h"
#include "src/ui/chat_local/message_expiry.h"
#include "src/ui/chat_local/recency_index.h"
#include "src/ui/local_store/chat_keep_rule.h"
#include "src/ui/local_store/saturating.h"
#include "src/ui/local_store/store_keys.h"
#include "veltra/vdom/global_state.h"

namespace tavik::chat_local {

namespace {

// The newest send time of the list, ignoring unknown (0) and negative ones.
// In send-time order, the last message's, with no look through the list.
std::int64_t newest_send_time(const std::vector<wire::ChatMessage>& messages, bool in_send_order = false) {
  if (in_send_order) return messages.empty() ? 0 : std::max<std::int64_t>(messages.back().sent_at_ts(), 0);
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
  SharedMessages messages;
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

// What a save does beside holding the list: a new stamp for a pending list,
// a flush round, and the chat's recency raised to `newest`.
void count_as_saved(std::string_view chat_id, std::int64_t newest) {
  auto& state = detail::chat_local_state();
  if (state.pending.contains(chat_id)) {
    if (auto it = state.pending_stamps.find(chat_id); it != state.pending_stamps.end()) {
      it->second = ++state.last_stamp;
    } else {
      state.pending_stamps.emplace(std::string(chat_id), ++state.last_stamp);
    }
  }
  detail::note_chat_list_saved();
  if (newest >= 1) touch_chat_recency(chat_id, newest);
}

// The decoded entry of the chat while a load of its stored list would give
// that list and change nothing; null otherwise. No side effects.
DecodedList* unchanged_decoded_list(std::string_view chat_id, std::int64_t now) {
  auto& decoded = *DECODED_LISTS;
  const auto found = decoded.find(chat_id);
  if (found == decoded.end() || now >= found->second.unchanged_until_ms) return nullptr;
  DecodedList& entry = found->second;
  const std::uint64_t generation = app_client_store::write_generation();
  if (entry.checked_generation == generation) return &entry;
  const std::string* bytes = app_client_store::stored_bytes(local_store::chat_messages_key(chat_id));
  if (!bytes || entry.bytes != *bytes) return nullptr;
  entry.checked_generation = generation;
  return &entry;
}

// The stored list as a load gives it (for a chat without a pending list):
// decoded once while its bytes stay and a load would change nothing, else
// loaded with the load's side effects. Null when there is none.
const SharedMessages* decoded_stored_list(std::string_view chat_id) {
  const std::int64_t now = models::now_unix_ms();
  if (DecodedList* entry = unchanged_decoded_list(chat_id, now)) return &entry->messages;

  auto& decoded = *DECODED_LISTS;
  auto found = decoded.find(chat_id);
  const std::string key = local_store::chat_messages_key(chat_id);
  const std::string* bytes = app_client_store::stored_bytes(key);
  // An entry is emptied, never erased, so a list lent earlier stays a list.
  const auto forget = [&] {
    if (found == decoded.end()) return;
    found->second.bytes.clear();
    found->second.unchanged_until_ms = std::numeric_limits<std::int64_t>::min();
    found->second.messages.assign({});
  };
  if (!bytes) {
    forget();
    return nullptr;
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
    entry.messages.assign(std::move(messages));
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
  entry.messages.assign(std::move(*loaded));
  return &entry.messages;
}

constexpr std::uint32_t kExpiryTag = 0x08;  // field 1, varint

// The expiry field that leads a CachedChatMessages record as written:
// (expiry, its encoded size); none when the bytes start otherwise.
std::optional<std::pair<std::int64_t, std::size_t>> leading_expiry(std::string_view bytes) {
  google::protobuf::io::CodedInputStream in(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            static_cast<int>(bytes.size()));
  std::uint64_t value = 0;
  if (in.ReadTag() != kExpiryTag || !in.ReadVarint64(&value)) return std::nullopt;
  return std::make_pair(static_cast<std::int64_t>(value), static_cast<std::size_t>(in.CurrentPosition()));
}

std::string expiry_field(std::int64_t expires_at_ms) {
  std::uint8_t field[1 + 10];  // the tag, and a varint of at most 10 bytes
  field[0] = kExpiryTag;
  const std::uint8_t* end = google::protobuf::io::CodedOutputStream::WriteVarint64ToArray(
      static_cast<std::uint64_t>(expires_at_ms), field + 1);
  return std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(end - field));
}

// Whether the bytes after the expiry are what encoding the messages again
// gives (nothing was dropped on decode, say).
bool encodes_as(const std::vector<wire::ChatMessage>& messages, std::size_t encoded_size) {
  std::size_t size = 0;
  for (const auto& m : messages) {
    const std::size_t body = m.ByteSizeLong();
    size += 1 + google::protobuf::io::CodedOutputStream::VarintSize64(body) + body;
  }
  return size == encoded_size;
}

// save_chat_messages_local with the list's newest send time known.
void save_with_newest(std::string_view chat_id, SharedMessages messages, std::int64_t newest) {
  auto& pending = detail::chat_local_state().pending;
  if (!local_store::keep_chat_locally(chat_id)) {
    if (auto it = pending.find(chat_id); it != pending.end()) pending.erase(it);
    app_client_store::remove_value(local_store::chat_messages_key(chat_id));
    return;
  }
  if (auto it = pending.find(chat_id); it != pending.end()) {
    it->second = std::move(messages);
  } else {
    pending.emplace(std::string(chat_id), std::move(messages));
  }
  count_as_saved(chat_id, newest);
}

}  // namespace

void save_chat_messages_local(std::string_view chat_id, SharedMessages messages) {
  const std::int64_t newest = newest_send_time(messages);
  save_with_newest(chat_id, std::move(messages), newest);
}

std::uint64_t pending_list_stamp(std::string_view chat_id) {
  const auto& state = detail::chat_local_state();
  if (!state.pending.contains(chat_id)) return 0;
  const auto it = state.pending_stamps.find(chat_id);
  return it == state.pending_stamps.end() ? 0 : it->second;
}

std::optional<std::uint64_t> change_pending_list(
    std::string_view chat_id, std::uint64_t stamp, SharedMessages& list,
    const std::function<ListChange(std::vector<wire::ChatMessage>&)>& change) {
  if (stamp == 0 || pending_list_stamp(chat_id) != stamp) return std::nullopt;
  auto& pending = detail::chat_local_state().pending;
  auto it = pending.find(chat_id);
  if (it->second.stamp() != list.stamp()) return std::nullopt;
  // Let go of the pending share, so the holder changes the list in place.
  it->second = SharedMessages();
  const ListChange done = change(list.mut());
  if (done.changed) {
    save_with_newest(chat_id, list, newest_send_time(list, done.in_send_order));
  } else if (it = pending.find(chat_id); it != pending.end()) {
    it->second = list;
  }
  return pending_list_stamp(chat_id);
}

bool change_loaded_list(std::string_view chat_id, SharedMessages& list,
                        const std::function<ListChange(std::vector<wire::ChatMessage>&)>& change) {
  if (list.stamp() == 0) return false;
  if (detail::chat_local_state().pending.contains(chat_id))
    return change_pending_list(chat_id, pending_list_stamp(chat_id), list, change).has_value();
  const auto found = DECODED_LISTS->find(chat_id);
  if (found == DECODED_LISTS->end() || found->second.messages.stamp() != list.stamp()) return false;
  // The entry lets go of its share (and so of its bytes) while `change` runs.
  DecodedList& entry = found->second;
  std::string bytes = std::move(entry.bytes);
  entry.bytes.clear();
  const std::int64_t until =
      std::exchange(entry.unchanged_until_ms, std::numeric_limits<std::int64_t>::min());
  entry.messages = SharedMessages();
  const ListChange done = change(list.mut());
  if (done.changed) {
    save_with_newest(chat_id, list, newest_send_time(list, done.in_send_order));
  } else if (auto again = DECODED_LISTS->find(chat_id); again != DECODED_LISTS->end()) {
    again->second.bytes = std::move(bytes);
    again->second.unchanged_until_ms = until;
    again->second.messages = list;
  }
  return true;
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
  if (auto it = pending.find(chat_id); it != pending.end()) return it->second.list();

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
  if (auto it = pending.find(chat_id); it != pending.end()) return &it->second.list();
  const SharedMessages* stored = decoded_stored_list(chat_id);
  return stored ? &stored->list() : nullptr;
}

std::optional<SharedMessages> load_shared_chat_messages(std::string_view chat_id) {
  const auto& pending = detail::chat_local_state().pending;
  if (auto it = pending.find(chat_id); it != pending.end()) return it->second;
  const SharedMessages* stored = decoded_stored_list(chat_id);
  // A load that pruned or refreshed the list saved it: share that one.
  if (auto it = pending.find(chat_id); it != pending.end()) return it->second;
  if (!stored) return std::nullopt;
  return *stored;
}

bool keep_loaded_chat_messages(std::string_view chat_id, const SharedMessages& list) {
  if (list.stamp() == 0 || !local_store::keep_chat_locally(chat_id)) return false;
  auto& state = detail::chat_local_state();
  if (auto it = state.pending.find(chat_id); it != state.pending.end()) {
    if (it->second.stamp() != list.stamp()) return false;
  } else {
    const DecodedList* entry = unchanged_decoded_list(chat_id, models::now_unix_ms());
    if (!entry || entry->messages.stamp() != list.stamp()) return false;
    state.kept_lists.insert_or_assign(std::string(chat_id), list);
  }
  count_as_saved(chat_id, newest_send_time(list));
  return true;
}

void detail::write_kept_list(std::string_view chat_id, SharedMessages kept) {
  const std::string key = local_store::chat_messages_key(chat_id);
  const std::int64_t now = models::now_unix_ms();
  const std::string* bytes = app_client_store::stored_bytes(key);
  auto found = DECODED_LISTS->find(chat_id);
  const bool still_stored = local_store::keep_chat_locally(chat_id) && bytes &&
                            found != DECODED_LISTS->end() && found->second.messages.stamp() == kept.stamp() &&
                            found->second.bytes == *bytes;
  const auto expiry = still_stored ? leading_expiry(*bytes) : std::nullopt;
  // Unchanged by the write: no message meets the 30-day rule yet, and the
  // messages encode to the bytes they were decoded from.
  if (expiry && unchanged_until(expiry->first, kept, now).value_or(now) > now &&
      encodes_as(kept, bytes->size() - expiry->second)) {
    const std::int64_t expires_at_ms = local_store::saturating_add(now, local_store::kChatCacheLifetimeMs);
    std::string written = expiry_field(expires_at_ms);
    if (written.size() + bytes->size() - expiry->second <= kChatMessagesCapBytes) {
      written.append(*bytes, expiry->second);
      DecodedList& entry = found->second;
      entry.bytes = written;
      app_client_store::set_encoded_value(key, std::move(written));
      entry.checked_generation = app_client_store::write_generation();
      entry.unchanged_until_ms =
          unchanged_until(expires_at_ms, kept, now).value_or(std::numeric_limits<std::int64_t>::min());
      return;
    }
  }
  write_chat_messages(chat_id, std::move(kept).take());
}

void detail::adopt_written_list(std::string_view chat_id, std::vector<wire::ChatMessage> messages,
                                std::int64_t expires_at_ms) {
  const std::string* bytes = app_client_store::stored_bytes(local_store::chat_messages_key(chat_id));
  if (!bytes) return;
  const auto until = unchanged_until(expires_at_ms, messages, models::now_unix_ms());
  if (!until) return;
  auto& decoded = *DECODED_LISTS;
  auto found = decoded.find(chat_id);
  if (found == decoded.end()) found = decoded.emplace(std::string(chat_id), DecodedList{}).first;
  DecodedList& entry = found->second;
  entry.bytes = *bytes;
  entry.checked_generation = app_client_store::write_generation();
  entry.unchanged_until_ms = *until;
  entry.messages.assign(std::move(messages));
}

void forget_chat_local(std::string_view chat_id) {
  auto& state = detail::chat_local_state();
  if (auto it = state.pending.find(chat_id); it != state.pending.end()) state.pending.erase(it);
  if (auto it = state.kept_lists.find(chat_id); it != state.kept_lists.end()) state.kept_lists.erase(it);
  app_client_store::remove_value(local_store::chat_messages_key(chat_id));
  load_recency_index();
  if (state.recency->mutable_entries()->erase(std::string(chat_id)) > 0) detail::note_recency_changed();
}

}  // namespace tavik::chat_local
