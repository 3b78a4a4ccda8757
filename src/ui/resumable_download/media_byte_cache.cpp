/*
 * Names, ages, sweeps and reads the files of the media download. A URL is hashed into a key that
 * names both its partial and its completed file, so either can be found from the URL alone. The
 * sweeps compare each entry's age with the folder's limit and pass over what they cannot read.
 */
#include "src/ui/resumable_download/media_byte_cache.h"

#include <glib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "src/media/sign_out_wipe.h"
#include "veltra/gobject_ptr.h"

namespace tavik::resumable_download {

namespace fs = std::filesystem;

namespace {

void sweep(const fs::path& folder, std::int64_t keep_seconds, bool parts_only) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  // Taken once, so all entries are measured against the same moment.
  const auto now = fs::file_time_type::clock::now();
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return;
    const fs::path& entry = it->path();
    if (parts_only && entry.extension() != ".part") continue;
    const auto age = age_seconds(entry, now);
    // Strictly older: an entry of exactly the limit stays, as does one without a readable age.
    if (age && *age > keep_seconds) {
      // A separate error code, so a failed removal does not end the sweep.
      std::error_code ignored;
      fs::remove_all(entry, ignored);
    }
  }
}

}  // namespace

DownloadFolders DownloadFolders::under(const fs::path& root) {
  return DownloadFolders{root / "app_media_byte_cache", root / "app_partial_downloads"};
}

DownloadFolders DownloadFolders::standard() { return under(media::media_cache_root()); }

fs::path DownloadFolders::cache_file(std::string_view url) const { return cache / (url_key(url) + ".bin"); }

fs::path DownloadFolders::partial_file(std::string_view url) const {
  return partial / (url_key(url) + ".part");
}

std::string url_key(std::string_view url) {
  // The length is passed because a string_view need not end in a zero byte. GLib returns a newly
  // allocated string that belongs to the caller.
  return veltra::take_string(g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(url.data()), url.size()));
}

std::optional<std::int64_t> age_seconds(const fs::path& entry, fs::file_time_type now) {
  std::error_code ec;
  const auto modified = fs::last_write_time(entry, ec);
  // A modification time ahead of the clock gives none rather than a negative age.
  if (ec || modified > now) return std::nullopt;
  return std::chrono::duration_cast<std::chrono::seconds>(now - modified).count();
}

void sweep_cache_folder(const fs::path& folder) { sweep(folder, kCacheFreshSeconds, false); }

void sweep_partial_folder(const fs::path& folder) { sweep(folder, kPartialKeepSeconds, true); }

std::expected<std::string, std::string> read_whole_file(const fs::path& path) {
  // Cleared first so that an older error is not reported as this file's; if opening fails without
  // setting it, EIO supplies the text.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected(std::strerror(errno != 0 ? errno : EIO));
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return std::unexpected(std::strerror(errno != 0 ? errno : EIO));
  return bytes;
}

}  // namespace tavik::resumable_download
