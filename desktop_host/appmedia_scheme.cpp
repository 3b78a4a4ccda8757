/*
 * Answers "appmedia" requests by trying the call frame, clip frame and upload hash routes in turn
 * and treating what they leave as a blob request. For a blob, `answer` reduces the URL to a name,
 * checks it, and reads or writes the file in the given folder; appmedia_handler then adds the
 * origin header to whatever came back.
 */
#include "desktop_host/appmedia_scheme.h"

#include "desktop_host/call_frame_route.h"
#include "desktop_host/clip_frame_route.h"
#include "desktop_host/upload_hash_route.h"

#include "src/media/media_blob.h"

#include <memory>

namespace tavik::desktop_host {

namespace {

// The origin of "veltra://index.html/", the page that fetches blobs.
constexpr std::string_view kPageOrigin = "veltra://index.html";

// The host and path of the URL: no scheme, query or fragment, no leading "/".
std::string_view blob_path_of(std::string_view uri) {
  auto colon = uri.find(':');
  std::string_view rest = colon == std::string_view::npos ? uri : uri.substr(colon + 1);
  rest = rest.substr(0, rest.find_first_of("?#"));
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  return rest;
}

PageResponse answer(const PageRequest& request, const std::filesystem::path& folder) {
  std::string_view path = blob_path_of(request.uri);
  constexpr std::string_view kPrefix = "blob/";
  if (!path.starts_with(kPrefix)) return appmedia_response(400, "appmedia: bad request path");
  std::string_view name = path.substr(kPrefix.size());
  // Checked before the method is looked at, so neither a read nor a write gets a name that breaks
  // the rule.
  if (!media::is_media_blob_name(name)) return appmedia_response(400, "appmedia: bad request path");

  if (request.method == "GET") {
    auto bytes = media::read_media_blob(folder, name);
    if (!bytes) return appmedia_response(404, "appmedia: not found");
    return PageResponse{200, {{"Content-Type", "application/octet-stream"}}, std::move(*bytes)};
  }
  if (request.method == "PUT") {
    // An empty body is taken as one that was not delivered, so an empty blob cannot be stored this
    // way.
    if (request.body.empty()) {
      return appmedia_response(501, "appmedia: PUT body unavailable on this platform/request");
    }
    if (!media::write_media_blob(folder, name, request.body))
      return appmedia_response(500, "appmedia: write failed");
    return appmedia_response(200, "ok");
  }
  return appmedia_response(405, "appmedia: method not allowed");
}

}  // namespace

PageResponse appmedia_response(int status, std::string text) {
  return PageResponse::text(status, std::move(text));
}

PageResponse appmedia_handler(const PageRequest& request, const std::filesystem::path& folder,
                              std::string_view page_origin) {
  PageResponse response = answer(request, folder);
  // Added at this one place, so error answers carry it as well.
  response.headers.emplace_back("Access-Control-Allow-Origin", std::string(page_origin));
  return response;
}

SchemeHandler appmedia_scheme_handler() {
  // The program starts: its own blob folder is made, and the blobs of a
  // program that crashed go.
  media::app_media_bridge_dir();
  media::remove_media_blob_leftovers(media::app_media_bridge_root());
  // Shared, so that copies of the handler work on the same upload hashes.
  auto upload_hashes = std::make_shared<UploadHashes>();
  return [upload_hashes](const PageRequest& request, Responder respond) {
    // A route that returns true has taken the request. The blob handler must stay last: it
    // responds to everything, with 400 for a path it does not know.
    if (answer_call_frame(request, respond, kPageOrigin, call_webrtc_native::call_frame_store())) return;
    if (answer_clip_frame(request, respond, kPageOrigin)) return;
    if (upload_hashes->answer(request, respond, kPageOrigin)) return;
    respond(appmedia_handler(request, media::app_media_bridge_dir(), kPageOrigin));
  };
}

}  // namespace tavik::desktop_host
