#pragma once
// The "appmedia" URL scheme: a file bridge between native code and the page.
// Native code writes media blobs (decoded clips, cached media) into one
// private folder and the page reads them as "appmedia://blob/<name>"; the
// page may store a blob with PUT. A blob name is 1 to 64 hexadecimal digits,
// so a name can never leave the folder.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "desktop_host/config.h"
#include "desktop_host/page_request.h"

namespace tavik::desktop_host {

// The folder "app_media_bridge" in the user's runtime directory (private to
// the user), created with mode 0700 when missing. A failure to create it is
// ignored: reads then answer 404 and writes 500.
std::filesystem::path app_media_bridge_dir();

// 1 to 64 characters, each 0-9, a-f or A-F.
bool is_media_blob_name(std::string_view name);

// Whole-file blob I/O inside `folder`, never following a symbolic link. A
// write goes to a temporary file that is then renamed over the blob, so a
// reader sees the old bytes or the new ones, never a part.
std::expected<std::string, std::string> read_media_blob(const std::filesystem::path& folder,
                                                        std::string_view name);
std::expected<void, std::string> write_media_blob(const std::filesystem::path& folder, std::string_view name,
                                                  std::string_view bytes);

// A response with that status, the text as body and no headers.
PageResponse appmedia_response(int status, std::string text);

// Answers one request of the scheme from `folder`. Every answer carries
// Access-Control-Allow-Origin = `page_origin`: the page's fetch cannot read
// an answer of another origin without it.
PageResponse appmedia_handler(const PageRequest& request, const std::filesystem::path& folder,
                              std::string_view page_origin);

// The handler the program registers for "appmedia": the bridge folder, and
// the origin of the index page.
SchemeHandler appmedia_scheme_handler();

}  // namespace tavik::desktop_host
