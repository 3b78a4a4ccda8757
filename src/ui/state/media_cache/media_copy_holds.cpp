/*
 * Counts the views that hold each URL's copy and lets the copy go a grace time after the last one
 * leaves. Mounted components go through use_media_copy_hold, which calls hold_media_copy and
 * release_media_copy; the last release spawns a delayed task that ends in let_copy_go unless a new
 * hold came first. Holds and pending releases share one global state.
 */
#include "src/ui/state/media_cache/media_copy_holds.h"

#include <map>
#include <memory>
#include <utility>

#include "src/models/script_literal.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "src/ui/state/media_cache/media_cache_warm.h"
#include "veltra/main_thread.h"
#include "veltra/spawn.h"
#include "veltra/task.h"
#include "veltra/time.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/global_state.h"
#include "veltra/vdom/hooks.h"

namespace tavik::media_cache {

namespace {

struct CopyHolds {
  // An entry exists only while its count is at least 1; the last release erases it.
  std::map<std::string, std::size_t, std::less<>> holds;
  // URL -> the number of its pending release; a hold in between, or a newer
  // release, makes the pending one stale.
  std::map<std::string, std::uint64_t, std::less<>> pending;
  // Shared by all URLs and only ever raised, so two releases never have the same number while this
  // state lives.
  std::uint64_t next_release = 0;
};

veltra::GlobalState<CopyHolds> MEDIA_COPY_HOLDS;

// A URL without a copy (not there yet, or failed) keeps its attempt time,
// so its cool-down still holds.
void let_copy_go(const std::string& url) {
  std::string copy;
  MEDIA_BLOB_URLS.with_mut([&](MediaBlobUrls& copies) {
    auto found = copies.find(url);
    if (found == copies.end()) return;
    copy = std::move(found->second);
    copies.erase(found);
  });
  if (copy.empty()) return;
  // Comes before the views are told, so that a view rendering again is not held back by the old
  // cool-down.
  forget_media_attempt(url);
  if (std::optional<std::string> script = revoke_copy_script(url, copy);
      script && veltra::DocumentInstallation::current())
    veltra::evaluate(*script);
  note_media_cached(url);
}

// Only the newest release may act. Released at 0 s (number 1), held at 4 s and released at 6 s
// (number 2), the URL has 2 pending when the first task wakes at 10 s, so that task stops; the
// second lets the copy go at 16 s.
veltra::Task<void> release_later(std::string url, std::uint64_t release) {
  co_await veltra::sleep(kMediaCopyReleaseMs);
  CopyHolds& state = *MEDIA_COPY_HOLDS;
  auto pending = state.pending.find(url);
  if (pending == state.pending.end() || pending->second != release) co_return;
  state.pending.erase(pending);
  if (state.holds.contains(url)) co_return;
  let_copy_go(url);
}

}  // namespace

void hold_media_copy(std::string_view url) {
  veltra::assert_main_thread("hold_media_copy");
  if (url.empty()) return;
  CopyHolds& state = *MEDIA_COPY_HOLDS;
  auto found = state.holds.find(url);
  if (found == state.holds.end()) found = state.holds.emplace(std::string(url), 0).first;
  ++found->second;
  // The sleeping task is not cancelled; it wakes, finds no pending entry and ends.
  if (auto pending = state.pending.find(url); pending != state.pending.end()) state.pending.erase(pending);
}

void release_media_copy(std::string_view url) {
  veltra::assert_main_thread("release_media_copy");
  CopyHolds& state = *MEDIA_COPY_HOLDS;
  auto found = state.holds.find(url);
  if (found == state.holds.end()) return;
  if (--found->second > 0) return;
  // Copied before the erase, which destroys the map's own key.
  std::string key = found->first;
  state.holds.erase(found);
  const std::uint64_t release = ++state.next_release;
  state.pending.insert_or_assign(key, release);
  identity::spawn_for_session(release_later(std::move(key), release));
}

void use_media_copy_hold(std::string_view url) {
  // Shared with the drop callback, which may run after this hook's slot is gone.
  auto& held = veltra::use_hook([] { return std::make_shared<std::string>(); });
  veltra::use_drop([held] {
    if (!held->empty()) release_media_copy(*held);
  });
  if (*held != url) {
    // The new URL is held before the old one is released. An empty new URL holds nothing, and the
    // old hold still goes.
    const std::string previous = std::exchange(*held, std::string(url));
    hold_media_copy(url);
    if (!previous.empty()) release_media_copy(previous);
  }
}

std::optional<std::string> revoke_copy_script(std::string_view url, std::string_view copy) {
  if (!copy.starts_with("blob:")) return std::nullopt;
  std::optional<std::string> copy_literal = models::script_literal(copy);
  std::optional<std::string> url_literal = models::script_literal(url);
  if (!copy_literal || !url_literal) return std::nullopt;
  return "URL.revokeObjectURL(" + *copy_literal + ");\nwindow.__app_media_copies_in_use?.delete(" +
         *url_literal + ");";
}

namespace testing {
std::size_t media_copy_holds(std::string_view url) {
  const CopyHolds& state = *MEDIA_COPY_HOLDS;
  auto found = state.holds.find(url);
  return found == state.holds.end() ? 0 : found->second;
}
}  // namespace testing

}  // namespace tavik::media_cache
