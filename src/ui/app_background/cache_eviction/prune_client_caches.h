#pragma once
// The store's caches that nothing else ever shrinks, pruned once per start:
//   1. cached chats ("app.chat.messages.") that are expired or undecodable,
//      each with its seen mark ("app.chat.seen." + the same chat id);
//   2. seen marks whose chat has no decodable cached list;
//   3. cached searches ("app.search.") that are expired or undecodable, and
//      every list of an archive search ("app.search.archive."), which
//      earlier versions kept per typed prefix and nothing reads any more;
//   4. the three profile caches, counted together, down to the newest 4,000
//      by cached_at_ms (an undecodable entry counts as 0, so it goes first).
// Expiry compares with the wall clock: an entry expiring now is expired.
// Synchronous; main thread only.

#include <cstddef>
#include <string_view>

namespace tavik::cache_eviction {

inline constexpr std::string_view kSearchCachePrefix = "app.search.";
inline constexpr std::string_view kArchiveSearchCachePrefix = "app.search.archive.";
inline constexpr std::size_t kProfileCacheCap = 4000;

void prune_client_caches();

}  // namespace tavik::cache_eviction
