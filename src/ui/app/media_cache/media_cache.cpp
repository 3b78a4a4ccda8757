/*
 * Picks the address a view binds for a media URL, and makes the views that asked render again
 * through one generation shared by all URLs.
 */
#include "src/ui/app/media_cache/media_cache.h"

namespace tavik::media_cache {

// The URL is not looked at, so a change for one URL also re-renders views that show other media.
void note_media_cached(const std::string&) {
  MEDIA_CACHE_GENERATION.update([](std::uint64_t generation) { return generation + 1; });
}

std::string cached_media_url(std::string_view url) {
  if (url.empty()) return {};
  // Read for the subscription alone, and before the lookup, so that a view whose URL has no copy
  // yet is also told when one arrives.
  MEDIA_CACHE_GENERATION.read();
  const MediaCacheMap& cache = MEDIA_CACHE.peek();
  if (auto copy = cache.find(std::string(url)); copy != cache.end() && !copy->second.empty())
    return copy->second;
  return std::string(url);
}

}  // namespace tavik::media_cache
