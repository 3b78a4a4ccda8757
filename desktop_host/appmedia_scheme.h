#pragma once
// The "appmedia" URL scheme: a file bridge between native code and the page.
// Native code writes media blobs (decoded clips, cached media) into one
// private folder and the page reads them as "appmedia://blob/<name>"; the
// page may store a blob with PUT. The folder, the name rule and the blob I/O
// are media's (src/media/media_blob.h). The scheme also serves the call
// frames (call_frame_route.h) and hashes uploads (upload_hash_route.h).

#include <filesystem>
#include <string>
#include <string_view>

#include "desktop_host/config.h"
#include "desktop_host/page_request.h"

namespace tavik::desktop_host {

// A response with that status, the text as body and no headers.
PageResponse appmedia_response(int status, std::string text);

// Answers one request of the scheme from `folder`. Every answer carries
// Access-Control-Allow-Origin = `page_origin`: the page's fetch cannot read
// an answer of another origin without it.
PageResponse appmedia_handler(const PageRequest& request, const std::filesystem::path& folder,
                              std::string_view page_origin);

// The handler the program registers for "appmedia": the program's blob
// folder, and the origin of the index page. Made once at start: it claims
// that folder and removes the blobs a crashed program left
// (media::remove_media_blob_leftovers).
SchemeHandler appmedia_scheme_handler();

}  // namespace tavik::desktop_host
