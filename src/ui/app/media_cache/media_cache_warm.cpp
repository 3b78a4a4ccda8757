#include "src/ui/app/media_cache/media_cache_warm.h"

#include <map>
#include <string>

#include "src/ui/app/media_cache/cache_media_blob.h"
#include "src/ui/app/media_cache/media_cache.h"
#include "veltra/spawn.h"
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

// Byte-wise prefix tests: these addresses are already the page's own.
bool is_page_address(std::string_view url) { return url.starts_with("blob:") || url.starts_with("data:"); }

}  // namespace

void ensure_media_cached(std::string_view url) {
  if (url.empty() || is_page_address(url)) return;
  if (held_media_copy(url)) return;
  WarmState& state = *MEDIA_LAST_ATTEMPT_MS;
  const std::int64_t now = veltra::monotonic_ms();
  auto last = state.last_attempt_ms.find(url);
  if (last != state.last_attempt_ms.end() && now - last->second < kMediaRefetchCooldownMs) return;
  if (last == state.last_attempt_ms.end())
    state.last_attempt_ms.emplace(std::string(url), now);
  else
    last->second = now;
  ++state.attempts;
  // A caller outside any component (none today) gets a task of its own.
  if (veltra::TaskScope::current())
    veltra::spawn(cache_media_blob(std::string(url)));
  else
    veltra::spawn_detached(cache_media_blob(std::string(url)));
}

void forget_media_attempt(std::string_view url) {
  WarmState& state = *MEDIA_LAST_ATTEMPT_MS;
  if (auto found = state.last_attempt_ms.find(url); found != state.last_attempt_ms.end())
    state.last_attempt_ms.erase(found);
}

namespace testing {
std::size_t media_cache_attempts() { return MEDIA_LAST_ATTEMPT_MS->attempts; }
}  // namespace testing

}  // namespace tavik::media_cache
