#pragma once
// The task that makes the page's local copy of one media URL: a page script
// (the resumable downloader's prelude, then page/cache_media_blob.js) that
// answers the copy's "blob:" URL from IndexedDB "app-media-cache" (store
// "imgs", rows {url, bytes, type, ts} as the downloader keeps them),
// downloading the file when there is no copy used within 30 days. On an answer it records the copy in
// MEDIA_BLOB_URLS and raises the URL's generation; an empty or foreign answer, or a closed channel, changes
// nothing. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "veltra/task.h"

namespace tavik::media_cache {

veltra::Task<void> cache_media_blob(std::string url);

// The whole script for `url` (JSON-quoted into it); none when `url` is not
// valid UTF-8.
std::optional<std::string> cache_media_blob_script(std::string_view url);

}  // namespace tavik::media_cache
