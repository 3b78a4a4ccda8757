#pragma once
// The task that makes the page's local copy of one media URL: a page script
// (the resumable downloader's prelude, then page/cache_media_blob.js) that
// answers the copy's "blob:" URL from IndexedDB "app-media-cache" (heads in
// the store "imgs", bytes in "chunks", as the downloader's `files` keep
// them), downloading the file when there is no copy used within 30 days; the
// copies keep at most 2 GiB, the least recently used going first and none
// the page has shown since it loaded. On an answer it records the copy in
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
