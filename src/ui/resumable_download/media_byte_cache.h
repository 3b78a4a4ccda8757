#pragma once
// The files of the native media download: completed files in the byte cache
// ("app_media_byte_cache/<key>.bin") and unfinished ones in the partial
// folder ("app_partial_downloads/<key>.part"), both under the media cache
// root (sign-out removes them). A file's key is the SHA-256 of its URL in
// lower-case hexadecimal. Plain file work, any thread: callers on the main
// thread run it on the blocking pool.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::resumable_download {

// A cache file is fresh while younger than 30 days; the sweep deletes cache
// entries older than that and partial files older than 7 days.
inline constexpr std::int64_t kCacheFreshSeconds = 2'592'000;
inline constexpr std::int64_t kPartialKeepSeconds = 604'800;

struct DownloadFolders {
  std::filesystem::path cache;    // app_media_byte_cache
  std::filesystem::path partial;  // app_partial_downloads

  // The two folders under `root`.
  static DownloadFolders under(const std::filesystem::path& root);
  // Under the media cache root (media_cache_root()).
  static DownloadFolders standard();

  std::filesystem::path cache_file(std::string_view url) const;
  std::filesystem::path partial_file(std::string_view url) const;
};

// 64 lower-case hexadecimal digits.
std::string url_key(std::string_view url);

// Whole seconds since the entry's last modification; none when that cannot
// be read or lies in the future.
std::optional<std::int64_t> age_seconds(
    const std::filesystem::path& entry,
    std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now());

// Deletes every entry of the cache folder older than 30 days, and every
// ".part" entry of the partial folder older than 7 days. Entries whose age
// cannot be read are kept; errors are skipped.
void sweep_cache_folder(const std::filesystem::path& folder);
void sweep_partial_folder(const std::filesystem::path& folder);

// The whole file, or the system's text of why it cannot be read.
std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace tavik::resumable_download
