#include "desktop_host/event_channel.h"

#include <glib.h>

#include "desktop_host/host_log.h"
#include "veltra/gobject_ptr.h"

namespace tavik::desktop_host {

namespace {

PageResponse answer(int status, bool prevent_default) {
  PageResponse response;
  response.status = status;
  response.body = prevent_default ? R"({"preventDefault":true})" : R"({"preventDefault":false})";
  return response;
}

bool base64_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::optional<std::string> decode_base64_strict(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (!base64_char(text[i])) return std::nullopt;
  }
  gsize length = 0;
  veltra::GFreePtr<guchar> bytes(g_base64_decode(std::string(text).c_str(), &length));
  return std::string(reinterpret_cast<const char*>(bytes.get()), length);
}

PageResponse handle_event_request(const PageRequest& request, EventSink* sink,
                                  const EventBindings& bindings) {
  auto header = request.header("veltra-data");
  if (!header) {
    host_log()->error("veltra-data header not set");
    return answer(400, false);
  }
  if (!g_utf8_validate(header->data(), static_cast<gssize>(header->size()), nullptr)) {
    host_log()->error("veltra-data header is not a valid (utf-8) string");
    return answer(400, false);
  }
  auto json_text = decode_base64_strict(*header);
  if (!json_text) {
    host_log()->error("veltra-data header is not a base64 string");
    return answer(400, false);
  }
  if (sink == nullptr) {
    host_log()->error("a page event arrived before the window was ready");
    return answer(200, false);
  }
  auto event = decode_dom_event(*json_text, bindings);
  if (!event) {
    // The record may carry a whole form; the start says what failed.
    constexpr std::size_t kShown = 4096;
    host_log()->error("{}", event.error().substr(0, kShown));
    return answer(200, false);
  }
  host_log()->debug("event {} on {}", event->name, event->element);
  return answer(200, sink->dispatch_event(std::move(*event)));
}

}  // namespace tavik::desktop_host
