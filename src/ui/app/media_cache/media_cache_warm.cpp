#include "src/ui/app/media_cache/media_cache_warm.h"

#include <map>
#include <string>

#include "src/ui/app/media_cache/media_cache.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::media_cache {

namespace {

struct WarmState {
  // URL -> monotonic ms of its last attempt: a changed wall clock neither
  // blocks nor hastens a retry.
  std::map<std::string, std::int64_t, std::less<>> last_attempt_ms;
  std::size_t attempts = 0;
};

veltra::GlobalState<WarmState> MEDIA_LAST_ATTEMPT_MS;

}  // namespace

void ensure_media_cached(std::string_view url) {
  if (url.empty() || url.starts_with("blob:") || url.starts_with("data:")) return;
  const MediaCacheMap& cache = MEDIA_CACHE.peek();
  if (auto copy = cache.find(std::string(url)); copy != cache.end() && !copy->second.empty()) return;
  WarmState& state = *MEDIA_LAST_ATTEMPT_MS;
  const std::int64_t now = veltra::monotonic_ms();
  auto last = state.last_attempt_ms.find(url);
  if (last != state.last_attempt_ms.end() && now - last->second < kMediaRefetchCooldownMs) return;
  if (last == state.last_attempt_ms.end())
    state.last_attempt_ms.emplace(std::string(url), now);
  else
    last->second = now;
  ++state.attempts;
}

namespace testing {
std::size_t media_cache_attempts() { return MEDIA_LAST_ATTEMPT_MS->attempts; }
}  // namespace testing

}  // namespace tavik::media_cache
