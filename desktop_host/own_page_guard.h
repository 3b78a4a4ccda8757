#pragma once
// Which requests to our URL schemes the window's own page made. The web
// engine hands us requests from every frame, embedded players and sandboxed
// frames included, without a preflight: a request that acts or reads private
// data must prove it comes from the page's own scripts by the window's token
// (the one behind which the page posts IPC messages, known only to the top
// frame) and, when it names an origin, by the page's origin.

#include <string>
#include <string_view>

#include "desktop_host/config.h"
#include "desktop_host/page_request.h"

namespace tavik::desktop_host {

// The origin of "veltra://index.html/", the window's page.
inline constexpr std::string_view kOwnPageOrigin = "veltra://index.html";
// The request header that carries the window's token.
inline constexpr std::string_view kOwnPageTokenHeader = "veltra-token";

// True when the request carries `token` and every Origin header it has names
// the page's origin. An empty token matches nothing.
bool from_own_page(const PageRequest& request, std::string_view token);

// The answer to a request that is not the page's own: 403, before anything
// of the request is decoded or acted on.
PageResponse not_own_page_response();

// `handler`, answering 403 to any request that is not the page's own.
SchemeHandler own_page_only(SchemeHandler handler, std::string token);

}  // namespace tavik::desktop_host
