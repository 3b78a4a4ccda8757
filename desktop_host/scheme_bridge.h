#pragma once
// Between the web engine's custom-scheme requests and our PageRequest /
// PageResponse.

#include <webkit2/webkit2.h>

#include <chrono>

#include "desktop_host/page_request.h"
#include "veltra/gobject_ptr.h"

namespace tavik::desktop_host {

// Copies the URI, method, headers and body of the request.
PageRequest read_scheme_request(WebKitURISchemeRequest* request);

// The engine reads an answer's body a chunk per turn of the main loop, at a
// lower priority than the runtime's queued work, so a page waiting on the
// answer would wait for every effect the request set off. For an answer
// marked `page_waits` that work is held until the engine lets go of the body
// (it has read it to the end, or dropped it), or at most this long.
inline constexpr std::chrono::milliseconds kAnswerReadCap{5};

// The body of `answer` as the engine reads it, holding the queued work as
// above (for at most `cap`) where the answer is marked so.
veltra::GObjectPtr<GInputStream> answer_body_stream(const PageResponse& answer,
                                                    std::chrono::milliseconds cap = kAnswerReadCap);

// A responder that answers the request once, now or later (main thread). A
// responder dropped without answering fails the request, so the page never
// waits for ever.
Responder scheme_responder(WebKitURISchemeRequest* request);

}  // namespace tavik::desktop_host
