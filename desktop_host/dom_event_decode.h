#pragma once
// A DOM event as the page reports it ({"name", "element", "bubbles",
// "data"}), decoded into the typed payload its handlers receive. The name
// fixes the payload kind; the payload is completed with what only the window
// knows: the element handle of a mounted element, and the files the host
// itself produced.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "desktop_host/file_grants.h"
#include "desktop_host/native_drag.h"
#include "veltra/vdom/event_data.h"

namespace tavik::desktop_host {

struct DomEvent {
  std::string name;
  veltra::ElementId element = 0;
  bool bubbles = false;
  veltra::EventPayload payload;
};

// What the window lends to decoding. All three must be set.
struct EventBindings {
  // The handle a "mounted" handler receives for the element.
  std::function<std::shared_ptr<veltra::HostElement>(veltra::ElementId)> element;
  // Dropped files take their full paths from the latest native drag.
  const NativeDragState* drag = nullptr;
  // A form's file entry keeps its file only for a path the host produced.
  const FileGrants* files = nullptr;
};

// The failure text says what did not decode: "Failed to deserialize event
// data for event <name>:  <reason>\n'<data>'" for the payload (an unknown
// name's reason is "Unknown event type: <name>"), "Failed to deserialize
// event record: <reason>" for the record around it.
std::expected<DomEvent, std::string> decode_dom_event(std::string_view json_text,
                                                      const EventBindings& bindings);

}  // namespace tavik::desktop_host
