#include "src/ui/state/media_cache/media_cache_warm.h"

#include <map>
#include <set>
#include <string>
#include <utility>

#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/media_cache/cache_media_blob.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::media_cache {

namespace {

struct WarmState {
  // URL -> monotonic ms of its last attempt: a changed wall clock neither
  // blocks nor hastens a retry.
  std::map<std::string, std::int64_t, std::less<>> last_attempt_ms;
  // URL -> its attempts the page has not answered yet.
  std::map<std::string, std::size_t, std::less<>> under_way;
  // The URLs under way that a view waits for.
  std::set<std::string, std::less<>> awaited;
  std::size_t attempts = 0;
};

veltra::GlobalState<WarmState> MEDIA_LAST_ATTEMPT_MS;

// Byte-wise prefix tests: these addresses are already the page's own.
bool is_page_address(std::string_view url) { return url.starts_with("blob:") || url.starts_with("data:"); }

// An attempt the page has not answered yet, kept in its task's frame from
// the spawn on. A task stopped before the answer (the view that asked went,
// say Home left for the chat list a moment after start) tried nothing: its
// attempt is forgotten and the URL's views are told, so a view still showing
// the URL asks again at once rather than a minute later (the page's answer
// went with the task). The next attempt shares the page's download under
// way, if any. A later attempt of the same URL, or the sign-out's empty
// map, is left as it is.
class Unanswered {
 public:
  Unanswered(std::string url, std::int64_t started) : url_(std::move(url)), started_(started) {
    ++MEDIA_LAST_ATTEMPT_MS->under_way[url_];
  }
  Unanswered(Unanswered&& other) noexcept
      : url_(std::exchange(other.url_, std::string())),
        started_(other.started_),
        answered_(other.answered_) {}
  Unanswered(const Unanswered&) = delete;
  Unanswered& operator=(const Unanswered&) = delete;
  Unanswered& operator=(Unanswered&&) = delete;
  ~Unanswered() {
    if (url_.empty()) return;
    WarmState& state = *MEDIA_LAST_ATTEMPT_MS;
    bool awaited = false;
    if (auto way = state.under_way.find(url_); way != state.under_way.end() && --way->second == 0) {
      state.under_way.erase(way);
      awaited = state.awaited.erase(url_) != 0;
    }
    if (answered_) {
      // Answered without a copy: the views waiting for it bind the network
      // URL instead.
      if (awaited && !held_media_copy(url_)) note_media_cached(url_);
      return;
    }
    auto last = state.last_attempt_ms.find(url_);
    if (last == state.last_attempt_ms.end() || last->second != started_) return;
    state.last_attempt_ms.erase(last);
    note_media_cached(url_);
  }

  const std::string& url() const { return url_; }
  // The page answered (whatever it said), or the task failed on its own:
  // the attempt counts.
  void settle() { answered_ = true; }

 private:
  std::string url_;
  std::int64_t started_;
  bool answered_ = false;
};

veltra::Task<void> attempt(Unanswered unanswered) {
  try {
    co_await cache_media_blob(unanswered.url());
  } catch (...) {
    unanswered.settle();
    throw;
  }
  unanswered.settle();
}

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
    veltra::spawn(attempt(Unanswered(std::string(url), now)));
  else
    identity::spawn_for_session(attempt(Unanswered(std::string(url), now)));
}

bool wait_for_media_copy(std::string_view url) {
  WarmState& state = *MEDIA_LAST_ATTEMPT_MS;
  if (!state.under_way.contains(url)) return false;
  state.awaited.emplace(url);
  return true;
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
