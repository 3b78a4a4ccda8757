#pragma once
// The synchronous "__events" channel: the page reports a DOM event and waits
// while the handlers run; the answer tells it whether to cancel the
// browser's default action.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "desktop_host/page_request.h"

namespace tavik::desktop_host {

// One DOM event as the page reports it.
struct DomEventRecord {
  std::string name;
  std::uint64_t element = 0;
  bool bubbles = false;
  nlohmann::json data;  // the payload; its kind follows from the name
};

// {"name", "element", "bubbles", "data"}: element an unsigned integer,
// bubbles a boolean, name a string; other keys are ignored.
std::optional<DomEventRecord> parse_dom_event_record(std::string_view json_text);

// Runs the handlers of one event.
class EventSink {
 public:
  virtual ~EventSink() = default;
  // Returns whether a handler cancelled the default action.
  virtual bool dispatch_event(const DomEventRecord& event) = 0;
};

// Strict standard Base64 (RFC 4648 alphabet, "=" padding); none otherwise.
std::optional<std::string> decode_base64_strict(std::string_view text);

// The answer to one "__events" request; `sink` is null until the window's
// host instance is ready.
PageResponse handle_event_request(const PageRequest& request, EventSink* sink);

}  // namespace tavik::desktop_host
