// Arbitrary text as the page's DOM event record. Besides not crashing: a
// refusal says what failed to deserialize, and an event that decodes carries
// the record's own name, element and bubbling flag.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "desktop_host/dom_event_decode.h"
#include "src/models/strict_json.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik::desktop_host;
  static NativeDragState drag;
  static FileGrants files;
  const EventBindings bindings{[](veltra::ElementId) { return nullptr; }, &drag, &files};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto event = decode_dom_event(text, bindings);
  if (!event) {
    check(event.error().starts_with("Failed to deserialize event"));
    return 0;
  }
  auto record = tavik::models::parse_json_bounded(text);
  check(record && record->is_object());
  check((*record)["name"] == event->name);
  check((*record)["element"] == event->element);
  check((*record)["bubbles"] == event->bubbles);
  return 0;
}
