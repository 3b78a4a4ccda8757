#include "desktop_host/event_channel.h"

#include <fmt/format.h>
#include <glib.h>
#include <charconv>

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

// Up to this size a batch's Base64 travels in the header kEditsHeader: the
// engine hands an answer's headers to the page in one piece, while it reads a
// body in small chunks, a turn of the loop each (measured: 270 kB in 5 ms
// against 12 to 24 ms). Beyond it, in the body, where megabytes go faster.
constexpr std::size_t kHeaderBatchLimit = 1 << 20;
constexpr const char* kEditsHeader = "veltra-edits";

std::string base64(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  // g_base64_encode_step's bound: 4 bytes per 3, and the tail.
  out.resize((bytes.size() / 3 + 1) * 4 + 4);
  gint state = 0;
  gint save = 0;
  gsize written = g_base64_encode_step(bytes.data(), bytes.size(), FALSE, out.data(), &state, &save);
  written += g_base64_encode_close(FALSE, out.data() + written, &state, &save);
  out.resize(written);
  return out;
}

PageResponse answer_with_batch(bool prevent_default, const EditBatch& batch) {
  PageResponse response;
  std::string edits = base64(batch.bytes);
  response.body = fmt::format(R"({{"preventDefault":{},"batch_id":{})", prevent_default, batch.id);
  if (edits.size() <= kHeaderBatchLimit) {
    response.headers.emplace_back(kEditsHeader, std::move(edits));
    response.body += "}";
  } else {
    // Base64 needs no escaping inside a JSON string.
    response.body += R"(,"edits":")" + edits + "\"}";
  }
  return response;
}

std::optional<std::uint64_t> applied_batch(const PageRequest& request) {
  auto header = request.header("veltra-applied");
  if (!header) return std::nullopt;
  std::uint64_t id = 0;
  auto [end, error] = std::from_chars(header->data(), header->data() + header->size(), id);
  if (error != std::errc() || end != header->data() + header->size()) return std::nullopt;
  return id;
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

namespace {

PageResponse answer_event(const PageRequest& request, EventSink* sink, const EventBindings& bindings,
                          AnsweredEdits* edits) {
  // The record: Base64 in the header, or a large one as the body's JSON.
  std::optional<std::string> decoded;
  std::string_view json_text;
  if (auto header = request.header("veltra-data")) {
    if (!g_utf8_validate(header->data(), static_cast<gssize>(header->size()), nullptr)) {
      host_log()->error("veltra-data header is not a valid (utf-8) string");
      return answer(400, false);
    }
    decoded = decode_base64_strict(*header);
    if (!decoded) {
      host_log()->error("veltra-data header is not a base64 string");
      return answer(400, false);
    }
    json_text = *decoded;
  } else if (!request.body.empty()) {
    if (!g_utf8_validate(request.body.data(), static_cast<gssize>(request.body.size()), nullptr)) {
      host_log()->error("the event record's body is not valid utf-8");
      return answer(400, false);
    }
    json_text = request.body;
  } else {
    host_log()->error("veltra-data header not set");
    return answer(400, false);
  }
  if (sink == nullptr) {
    host_log()->error("a page event arrived before the window was ready");
    return answer(200, false);
  }
  auto event = decode_dom_event(json_text, bindings);
  if (!event) {
    // The record may carry a whole form; the start says what failed.
    constexpr std::size_t kShown = 4096;
    host_log()->error("{}", event.error().substr(0, kShown));
    return answer(200, false);
  }
  host_log()->debug("event {} on {}", event->name, event->element);
  if (edits != nullptr) {
    if (auto applied = applied_batch(request)) edits->batch_applied(*applied);
  }
  bool prevent_default = sink->dispatch_event(std::move(*event));
  if (edits != nullptr) {
    if (auto batch = edits->batch_for_answer()) return answer_with_batch(prevent_default, *batch);
  }
  return answer(200, prevent_default);
}

}  // namespace

PageResponse handle_event_request(const PageRequest& request, EventSink* sink, const EventBindings& bindings,
                                  AnsweredEdits* edits) {
  PageResponse response = answer_event(request, sink, bindings, edits);
  response.page_waits = true;
  return response;
}

}  // namespace tavik::desktop_host
