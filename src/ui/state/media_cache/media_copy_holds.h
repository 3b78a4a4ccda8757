#pragma once
// How long the page keeps a local copy: a copy is a "blob:" URL, and a blob
// URL keeps its file's bytes in the web process until it is revoked. The
// views that show a chat's media (its rows' pictures and clips) hold the
// URL's copy while they are mounted; when the last hold goes and no new one
// comes within kMediaCopyReleaseMs (a row drawn anew, a chat left and opened
// again at once), the copy is let go: it leaves MEDIA_BLOB_URLS, the page
// revokes it, the URL's last attempt is forgotten (showing it again reads
// the page's storage at once, without the network) and its generation is
// raised, so a view that showed the copy without holding it draws the
// network URL again. The holds start empty for every account. Main thread
// only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::media_cache {

inline constexpr std::int64_t kMediaCopyReleaseMs = 10'000;

void hold_media_copy(std::string_view url);
void release_media_copy(std::string_view url);

// A component hook: holds `url`'s copy while the component is mounted and
// shows `url` (a changed `url` moves the hold; the unmount releases it). An
// empty `url` holds nothing.
void use_media_copy_hold(std::string_view url);

// The page script that revokes `copy`, `url`'s copy, and takes `url` out of
// the copies the page shows, so that the cache's bound may evict it; none
// when `copy` is not a "blob:" URL or either is not valid UTF-8.
std::optional<std::string> revoke_copy_script(std::string_view url, std::string_view copy);

namespace testing {
// The holds on `url` now.
std::size_t media_copy_holds(std::string_view url);
}  // namespace testing

}  // namespace tavik::media_cache
