#pragma once
// Between the web engine's custom-scheme requests and our PageRequest /
// PageResponse.

#include <webkit2/webkit2.h>

#include "desktop_host/page_request.h"

namespace tavik::desktop_host {

// Copies the URI, method, headers and body of the request.
PageRequest read_scheme_request(WebKitURISchemeRequest* request);

// A responder that answers the request once, now or later (main thread). A
// responder dropped without answering fails the request, so the page never
// waits for ever.
Responder scheme_responder(WebKitURISchemeRequest* request);

}  // namespace tavik::desktop_host
