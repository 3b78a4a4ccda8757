#pragma once
// Media shown by its network URL is copied once into the page's storage and
// shown from there by a "blob:" URL. MEDIA_CACHE maps each media URL, exactly
// as the caller passed it, to that local copy; an empty copy counts as
// absent. Image views peek the map and read MEDIA_CACHE_GENERATION, which
// note_media_cached raises, so a change of the cache re-renders them. Both
// start empty for every account. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "veltra/vdom/global_signal.h"

namespace tavik::media_cache {

using MediaCacheMap = std::map<std::string, std::string>;

inline veltra::GlobalSignal<MediaCacheMap> MEDIA_CACHE{[] { return MediaCacheMap{}; }};
inline veltra::GlobalSignal<std::uint64_t> MEDIA_CACHE_GENERATION{[]() -> std::uint64_t { return 0; }};

// The cache changed for `url` (a copy came or went): views showing media
// re-render and bind the copy, or the network URL again.
void note_media_cached(const std::string& url);

// The address a view binds for `url`: its local copy when MEDIA_CACHE holds a
// non-empty one, else `url` itself (empty text for an empty `url`). Reads
// MEDIA_CACHE_GENERATION, so a render that calls it renders again when the
// cache changes.
std::string cached_media_url(std::string_view url);

}  // namespace tavik::media_cache
