#include "src/ui/app_background/cache_eviction/prune_client_caches.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/local_store/proto/cache_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::cache_eviction {
namespace {

using app_client_store::get_value;
using app_client_store::keys_with_prefix;
using app_client_store::remove_value;

// The ids of the chats whose cached lists stay.
std::unordered_set<std::string> prune_cached_chats() {
  const std::int64_t now = models::now_unix_ms();
  std::unordered_set<std::string> kept;
  wire::CachedChatMessages cached;  // one record for the whole scan
  for (const std::string& key : keys_with_prefix(local_store::kChatMessagesPrefix)) {
    const std::string_view chat_id = std::string_view(key).substr(local_store::kChatMessagesPrefix.size());
    if (app_client_store::read_value_into(key, cached) && cached.expires_at_ms() > now) {
      kept.emplace(chat_id);
      continue;
    }
    remove_value(key);
    remove_value(local_store::seen_key(chat_id));
  }
  return kept;
}

// A chat kept just now is known to decode; nothing wrote in between, so only
// the others are read.
void prune_orphaned_seen_marks(const std::unordered_set<std::string>& kept_chats) {
  for (const std::string& key : keys_with_prefix(local_store::kSeenPrefix)) {
    const std::string chat_id = key.substr(local_store::kSeenPrefix.size());
    if (kept_chats.contains(chat_id)) continue;
    if (!get_value<wire::CachedChatMessages>(local_store::chat_messages_key(chat_id))) remove_value(key);
  }
}

void prune_cached_searches() {
  const std::int64_t now = models::now_unix_ms();
  for (const std::string& key : keys_with_prefix(kSearchCachePrefix)) {
    if (key.starts_with(kArchiveSearchCachePrefix)) {
      remove_value(key);
      continue;
    }
    auto cached = get_value<store::CachedSearchEntry>(key);
    if (!cached || cached->expires_at_ms() <= now) remove_value(key);
  }
}

void cap_profile_caches() {
  std::vector<std::pair<std::int64_t, std::string>> entries;
  store::CachedContact cached;  // one record for the whole scan
  for (std::string_view prefix : {api::kProfileCachePrefix, api::kProfileCacheByUsernamePrefix,
                                  api::kProfileCacheByDisplayNamePrefix}) {
    for (std::string& key : keys_with_prefix(prefix)) {
      const bool read = app_client_store::read_value_into(key, cached);
      entries.emplace_back(read ? cached.cached_at_ms() : 0, std::move(key));
    }
  }
  if (entries.size() <= kProfileCacheCap) return;
  const std::size_t excess = entries.size() - kProfileCacheCap;
  // Equal times fall back to the key, so which entries go does not depend on
  // the store's order.
  std::nth_element(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(excess - 1), entries.end());
  for (std::size_t i = 0; i < excess; ++i) remove_value(entries[i].second);
}

}  // namespace

void prune_client_caches() {
  prune_orphaned_seen_marks(prune_cached_chats());
  prune_cached_searches();
  cap_profile_caches();
}

}  // namespace tavik::cache_eviction
