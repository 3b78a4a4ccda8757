/*
 * Turns a percent-encoded URL path into a file response in two passes. The first works on text
 * alone: it decodes the path and joins it part by part under the resource folder. The second asks
 * the file system for the real location, with links resolved, and checks that it still lies under
 * the real folder. Neither pass replaces the other, since the first cannot see links and the
 * second runs on a path already rid of "..".
 */
#include "desktop_host/assets.h"

#include <glib.h>

#include <expected>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "desktop_host/host_log.h"
#include "desktop_host/mime.h"
#include "veltra/gobject_ptr.h"

namespace tavik::desktop_host {

namespace fs = std::filesystem;

namespace {

enum class PathError { NotUtf8, Refused };

std::optional<std::string> percent_decode(std::string_view raw) {
  veltra::GCharPtr decoded(g_uri_unescape_segment(raw.data(), raw.data() + raw.size(), nullptr));
  if (decoded == nullptr) return std::nullopt;  // a "%00" or a broken escape
  return std::string(decoded.get());
}

// The file under `resources` that the path names, lexically; ".." and NUL
// are refused rather than resolved.
std::expected<fs::path, PathError> path_in_folder(const fs::path& resources, std::string_view raw_path) {
  if (raw_path.find("%00") != std::string_view::npos) return std::unexpected(PathError::Refused);
  std::optional<std::string> decoded = percent_decode(raw_path);
  if (!decoded) return std::unexpected(PathError::Refused);
  // Checked after decoding, because escapes can spell bytes that the raw text does not show: "%FF"
  // becomes the single byte 0xFF and ends as NotUtf8, which is answered with 500 rather than 403.
  if (!g_utf8_validate(decoded->data(), static_cast<gssize>(decoded->size()), nullptr)) {
    return std::unexpected(PathError::NotUtf8);
  }
  if (decoded->find('\0') != std::string::npos) return std::unexpected(PathError::Refused);
  fs::path out = resources;
  std::string_view rest = *decoded;
  // Splitting comes after decoding, so "%2e%2e" is seen as ".." and "a%2Fb" counts as two parts.
  // "/css//./a.png" yields "css" and "a.png". Dropping empty parts also drops the leading slash;
  // appending an absolute path with /= would replace the folder instead of extending it.
  while (!rest.empty()) {
    auto slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::unexpected(PathError::Refused);
    out /= std::string(part);
  }
  return out;
}

// Compares whole path components, so "/app/Resources2/x" is not inside "/app/Resources", as a
// plain string prefix test would claim. The folder itself counts as inside. Both paths must be
// canonical for the answer to mean anything.
bool inside(const fs::path& folder, const fs::path& path) {
  auto [end, _] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

}  // namespace

fs::path resource_folder() {
  std::error_code ec;
  // For a program at /opt/app/bin/prog the result is /opt/app/Resources. When the link cannot be
  // read, the working directory takes the place of the program's parent folder.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path() / "Resources";
  return exe.parent_path().parent_path() / "Resources";
}

PageResponse read_asset_response(const fs::path& resources, std::string_view raw_path) {
  auto lexical = path_in_folder(resources, raw_path);
  if (!lexical) {
    if (lexical.error() == PathError::NotUtf8) {
      host_log()->error("Failed to serve asset: expected URL to be UTF-8 encoded");
      return PageResponse::text(500, "Failed to serve asset");
    }
    host_log()->warn("refused an asset path that leaves the resource folder");
    return PageResponse::text(403, "Forbidden");
  }
  std::error_code ec;
  // canonical needs the target to exist, so a missing file ends in 404 here, before the
  // containment check.
  fs::path file = fs::canonical(*lexical, ec);
  if (ec) return PageResponse::text(404, "Not Found");
  // A link inside the folder must not lead out of it.
  fs::path root = fs::canonical(resources, ec);
  // An empty path names the folder itself; it passes this test and is turned down by the
  // regular-file test below.
  if (ec || !inside(root, file)) {
    host_log()->warn("refused an asset path that leaves the resource folder");
    return PageResponse::text(403, "Forbidden");
  }
  // Opening a FIFO or a device could block the main thread: plain files only.
  if (!fs::is_regular_file(file, ec)) return PageResponse::text(500, "Failed to serve asset");
  std::ifstream in(file, std::ios::binary);
  if (!in) return PageResponse::text(500, "Failed to serve asset");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return PageResponse::text(500, "Failed to serve asset");
  PageResponse response;
  // The content type is worked out from the bytes, so this must stay ahead of the move into the
  // body.
  response.headers.emplace_back("Content-Type", content_type_for_file(file.filename().string(), bytes));
  response.body = std::move(bytes);
  return response;
}

}  // namespace tavik::desktop_host
