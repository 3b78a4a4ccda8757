/*
 * Decides whether a request carries the window's token and names no foreign origin, and wraps a
 * scheme handler so that it runs only after both checks pass.
 */
#include "desktop_host/own_page_guard.h"

#include <glib.h>

#include "desktop_host/host_log.h"

namespace tavik::desktop_host {

namespace {

bool same_text(std::string_view a, std::string_view b) {
  // No early exit on the first differing byte: the time says nothing of the token.
  if (a.size() != b.size()) return false;
  // Gathers the differing bits of all byte pairs, so it ends at 0 only when the texts are equal.
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

bool from_own_page(const PageRequest& request, std::string_view token) {
  if (token.empty()) return false;
  auto carried = request.header(kOwnPageTokenHeader);
  if (!carried || !same_text(*carried, token)) return false;
  // Walks all the headers because Origin may occur twice, a good one followed by "null". A request
  // without an Origin passes on its token alone.
  for (const auto& [name, value] : request.headers) {
    if (g_ascii_strcasecmp(name.c_str(), "Origin") == 0 && value != kOwnPageOrigin) return false;
  }
  return true;
}

PageResponse not_own_page_response() { return PageResponse::text(403, "Forbidden"); }

SchemeHandler own_page_only(SchemeHandler handler, std::string token) {
  return [handler = std::move(handler), token = std::move(token)](const PageRequest& request,
                                                                  Responder respond) {
    if (!from_own_page(request, token)) {
      host_log()->warn("refused a request that is not the page's own: {}",
                       std::string_view(request.uri).substr(0, 64));
      respond(not_own_page_response());
      return;
    }
    handler(request, std::move(respond));
  };
}

}  // namespace tavik::desktop_host
