#include "src/ui/app/media_cache/media_cache.h"

namespace tavik::media_cache {

void note_media_cached(const std::string&) {
  MEDIA_CACHE_GENERATION.update([](std::uint64_t generation) { return generation + 1; });
}

}  // namespace tavik::media_cache
