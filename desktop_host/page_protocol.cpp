/*
 * Routes a page request by host first, then by path: the PDF host gets files of its own folder,
 * and the window's host gets the index page, a channel, a registered handler or a static file,
 * tried in that order. Whatever acts must pass the own-page check before it is dispatched. A file
 * dialog may answer later, so its responder is passed on by value.
 */
#include "desktop_host/page_protocol.h"

#include <string_view>

#include "desktop_host/assets.h"
#include "desktop_host/host_log.h"
#include "desktop_host/own_page_guard.h"
#include "src/models/strict_json.h"

namespace tavik::desktop_host {

namespace {

std::string_view trim_slashes(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return path;
}

// The text between the first and the second "/" of the raw path.
std::string_view first_segment(std::string_view path) {
  // "/media/a/b" gives "media", and "/media" gives "media" too, as a missing second slash takes
  // the rest. "//media" gives an empty segment.
  if (path.empty() || path.front() != '/') return {};
  path.remove_prefix(1);
  return path.substr(0, path.find('/'));
}

void handle_file_dialog(const PageProtocol& protocol, const PageRequest& request, const Responder& respond) {
  auto fail = [&](std::string_view why) {
    host_log()->error("Failed to handle file dialog request: {}", why);
    // The page's fetch must not wait for ever.
    respond(PageResponse::text(400, std::string(why)));
  };
  auto header = request.header("x-veltra-data");
  if (!header) return fail("Failed to get x-veltra-data header");
  auto json_text = decode_base64_strict(*header);
  if (!json_text) return fail("Failed to decode x-veltra-data header from base64");
  nlohmann::json dialog = models::parse_json_or_discarded(*json_text, "a file dialog request");
  if (dialog.is_discarded()) return fail("Failed to parse x-veltra-data header as JSON");
  if (!protocol.file_dialog) {
    respond(PageResponse::text(501, "File dialogs are not available"));
    return;
  }
  // The wrapper grants the chosen files before the page learns their paths, and before the
  // response is moved away. It holds a share of the grants, so they live until the dialog answers.
  Responder answer = respond;
  if (protocol.file_grants) {
    answer = [grants = protocol.file_grants, respond](PageResponse response) {
      if (response.status == 200) grants->grant_dialog_answer(response.body);
      respond(std::move(response));
    };
  }
  protocol.file_dialog(std::move(dialog), std::move(answer));
}

}  // namespace

void handle_page_request(const PageProtocol& protocol, const PageRequest& request, const Responder& respond) {
  std::optional<std::string> path = uri_path(request.uri);
  if (!path) {
    respond(PageResponse::text(404, "Not Found"));
    return;
  }
  // Tested before the index page and the channels, so that "/__events" on this host is looked up
  // as a file.
  if (uri_host(request.uri) == kPdfViewerHost) {
    // The PDF page's origin: its own files, no page, no channel, no handler.
    if (trim_slashes(*path).empty()) {
      respond(PageResponse::text(404, "Not Found"));
      return;
    }
    respond(read_asset_response(protocol.resources / kPdfViewerFolder, *path));
    return;
  }
  if (*path == "/") {
    respond(PageResponse{200, {{"Content-Type", "text/html"}}, protocol.index_page});
    return;
  }
  std::string_view name = trim_slashes(*path);
  auto handler = protocol.asset_handlers.find(first_segment(*path));
  // A handler needs its exact segment: "media" does not take "/mediax/a", which falls through to
  // the static files. Those need no token.
  const bool acts = name == "__events" || name == "__file_dialog" || handler != protocol.asset_handlers.end();
  if (acts && !from_own_page(request, protocol.page_token)) {
    host_log()->warn("refused a request that is not the page's own: {}", name.substr(0, 64));
    respond(not_own_page_response());
    return;
  }
  if (name == "__events") {
    respond(handle_event_request(request, protocol.events, protocol.event_bindings, protocol.answered_edits));
    return;
  }
  if (name == "__file_dialog") {
    handle_file_dialog(protocol, request, respond);
    return;
  }
  if (handler != protocol.asset_handlers.end()) {
    handler->second(request, respond);
    return;
  }
  respond(read_asset_response(protocol.resources, *path));
}

}  // namespace tavik::desktop_host
