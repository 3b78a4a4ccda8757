#pragma once
// Warming the media cache: the first view that shows a media URL asks for a
// local copy, and the ask is recorded so that a URL is tried at most once a
// minute however many views render it. The copy itself is made by the page
// (cache_media_blob). The attempt times start empty for every account.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavik::media_cache {

// The least time between two attempts to cache one URL.
inline constexpr std::int64_t kMediaRefetchCooldownMs = 60'000;

// Starts caching `url` unless it is empty, a "blob:" or "data:" address (the
// page holds those already), held in MEDIA_BLOB_URLS with a non-empty copy,
// or last tried less than kMediaRefetchCooldownMs ago. The attempt time is
// recorded before the task is spawned, so views asking in the same frame
// start one task between them, and a failed attempt is retried only when a
// view asks again after the cool-down. The task (cache_media_blob) belongs
// to the calling component's scope and stops if that component goes; a task
// stopped before the page answered leaves no attempt time behind (unless a
// later attempt has replaced it) and raises the URL's generation, so the
// views still showing the URL ask again at once. No result; nothing is
// reported.
void ensure_media_cached(std::string_view url);

// Whether an attempt to cache `url` has started and the page has not
// answered it yet; if so, the caller's view waits for it: when the last
// attempt under way ends without a copy, the URL's generation is raised, so
// that the view renders again (a copy raises it anyway).
bool wait_for_media_copy(std::string_view url);

// Forgets `url`'s last attempt (its copy was let go on purpose, not lost):
// the next view that shows it asks for a copy at once.
void forget_media_attempt(std::string_view url);

namespace testing {
// Attempts started since the last reset.
std::size_t media_cache_attempts();
}  // namespace testing

}  // namespace tavik::media_cache
