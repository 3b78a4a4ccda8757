#pragma once
// The synchronous "__events" channel: the page reports a DOM event and waits
// while the handlers run; the answer tells it whether to cancel the
// browser's default action.

#include <optional>
#include <string>
#include <string_view>

#include "desktop_host/dom_event_decode.h"
#include "desktop_host/page_request.h"

namespace tavik::desktop_host {

// Runs the handlers of one event.
class EventSink {
 public:
  virtual ~EventSink() = default;
  // Returns whether a handler cancelled the default action.
  virtual bool dispatch_event(DomEvent event) = 0;
};

// Strict standard Base64 (RFC 4648 alphabet, "=" padding); none otherwise.
std::optional<std::string> decode_base64_strict(std::string_view text);

// The answer to one "__events" request; `sink` is null until the window's
// host instance is ready. An event that does not decode is logged and runs
// no handler.
PageResponse handle_event_request(const PageRequest& request, EventSink* sink, const EventBindings& bindings);

}  // namespace tavik::desktop_host
