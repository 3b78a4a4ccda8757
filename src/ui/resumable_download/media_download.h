#pragma once
// Downloading one media file (a clip) into memory with HTTP Range resume:
// completed files are kept in the byte cache for 30 days, unfinished ones
// as partial files that the next run continues, and two downloads of one
// URL never run at once. Main thread; the body goes to the partial file on
// the HTTP worker and cache files are read on the blocking pool.

#include <cstdint>
#include <expected>
#include <functional>
#include <string>

#include "src/ui/resumable_download/media_byte_cache.h"
#include "veltra/task.h"

namespace tavik::resumable_download {

// A body past this many bytes (what has arrived over all runs) is refused.
inline constexpr std::uint64_t kMaxMediaBodyBytes = 500'000'000;

struct DownloadSettings {
  DownloadFolders folders = DownloadFolders::standard();
  std::uint64_t max_body_bytes = kMaxMediaBodyBytes;
};

// The file's bytes, or why not. Progress texts ("downloading 42%", or
// "downloading 3.5 MB" when the total is unknown) go to `progress`, once per
// whole percent or whole MiB. In order:
// 1. A fresh cache file is returned without a request ("media byte cache
//    dir: ..." when its folder cannot be made; stale cache entries are swept).
// 2. "partial dir: ..." when the partial folder cannot be made (old partial
//    files are swept); "already downloading" at once while another run has
//    the same URL (the run's entry goes on every way out, cancellation too);
//    "http client: ..." when no client can be built.
// 3. At most two attempts, each a GET with only a Range header ("bytes=N-"
//    when the partial file holds N > 0 bytes). Fails with "fetch failed: ...",
//    "http 416" (a second 416; the first deletes the partial file and
//    starts over), "http <status>", "bad content-range" (a 206 from another
//    offset, twice), "partial open: ...", "partial write: ...",
//    "interrupted: ..." (the body broke off, stalled 60 s, or passed the cap:
//    "interrupted: body over 500000000 bytes", which deletes the partial),
//    "interrupted: short body <got><<total>", "partial read: ...". A 200 to a
//    Range request replaces the partial file. Other failures keep the
//    partial file for the next run.
veltra::Task<std::expected<std::string, std::string>> download_media_bytes(
    std::string url, std::function<void(const std::string&)> progress, DownloadSettings settings = {});

// The same, telling a cache hit from a download: only downloaded bytes go
// to store_media_bytes.
struct MediaBytes {
  std::string bytes;
  bool from_cache = false;
};
veltra::Task<std::expected<MediaBytes, std::string>> fetch_media_bytes(
    std::string url, std::function<void(const std::string&)> progress, DownloadSettings settings = {});

// Stores a completed download in the byte cache under the URL's key,
// replacing an old one by way of a temporary file; errors are ignored.
veltra::Task<void> store_media_bytes(std::string url, std::string bytes, DownloadSettings settings = {});

// The progress rule: with a known total, received × 100 ÷ total capped at
// 100 ("downloading {}%"); else whole MiB received ("downloading {:.1} MB").
struct ProgressStep {
  std::uint64_t value = 0;
  std::string text;
};
ProgressStep progress_step(std::uint64_t received, std::uint64_t total);

}  // namespace tavik::resumable_download
