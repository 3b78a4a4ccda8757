/*
 * Turns an engine request into a PageRequest and a PageResponse into the engine's answer.
 * read_scheme_request() copies the request out, while scheme_responder() keeps the engine's object
 * alive until an answer comes. The responder passes that answer to finish(), which sends status,
 * headers and a body stream made by answer_body_stream(). That stream can carry a hold on queued
 * work, which ends with the stream.
 */
#include "desktop_host/scheme_bridge.h"

#include "veltra/executor.h"
#include "veltra/gobject_ptr.h"

#include <libsoup/soup.h>

#include <memory>

namespace tavik::desktop_host {

namespace {

std::string read_body(WebKitURISchemeRequest* request) {
  auto stream = veltra::adopt(webkit_uri_scheme_request_get_http_body(request));
  std::string body;
  // A request without a body has no stream and gives an empty text.
  if (stream == nullptr) return body;
  char chunk[16 * 1024];
  for (;;) {
    gssize n = g_input_stream_read(stream.get(), chunk, sizeof chunk, nullptr, nullptr);
    if (n <= 0) break;
    body.append(chunk, static_cast<std::size_t>(n));
  }
  return body;
}

void finish(WebKitURISchemeRequest* request, const PageResponse& answer) {
  auto stream = answer_body_stream(answer);
  auto response =
      veltra::adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(answer.body.size())));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Appending keeps repeated names, so two headers of the same name both reach the page.
  for (const auto& [name, value] : answer.headers)
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  // The page sees the type only through the headers; the engine needs it here.
  if (auto type = answer.header("Content-Type")) {
    webkit_uri_scheme_response_set_content_type(response.get(), std::string(*type).c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// Shared by the copies of one responder. It keeps a reference to the request, and its destructor,
// run when the last copy goes, fails a request that none of them answered.
struct Pending {
  explicit Pending(WebKitURISchemeRequest* r) : request(veltra::retain(r)) {}
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;
  ~Pending() {
    if (!answered) {
      veltra::GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "no answer"));
      webkit_uri_scheme_request_finish_error(request.get(), error.get());
    }
  }
  veltra::GObjectPtr<WebKitURISchemeRequest> request;
  bool answered = false;
};

}  // namespace

veltra::GObjectPtr<GInputStream> answer_body_stream(const PageResponse& answer,
                                                    std::chrono::milliseconds cap) {
  // g_bytes_new copies the body, so the stream stays readable after `answer` is gone.
  veltra::GBytesPtr bytes(g_bytes_new(answer.body.data(), answer.body.size()));
  auto stream = veltra::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  if (answer.page_waits) {
    // The engine drops its last reference right after its read of the end.
    auto* hold = new veltra::WorkHold(veltra::hold_queued_work(cap));
    // The hold is on the heap because it must outlive this function. The weak reference deletes it
    // when the stream is disposed of, whether or not the body was read to its end.
    g_object_weak_ref(
        G_OBJECT(stream.get()), [](gpointer data, GObject*) { delete static_cast<veltra::WorkHold*>(data); },
        hold);
  }
  return stream;
}

PageRequest read_scheme_request(WebKitURISchemeRequest* request) {
  PageRequest out;
  out.uri = webkit_uri_scheme_request_get_uri(request);
  // Without a method from the engine, `out` keeps the default of PageRequest.
  if (const char* method = webkit_uri_scheme_request_get_http_method(request)) out.method = method;
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    // The callback runs within this call, so handing it the address of the local `out` is sound.
    soup_message_headers_foreach(
        headers,
        [](const char* name, const char* value, gpointer data) {
          static_cast<PageRequest*>(data)->headers.emplace_back(name, value);
        },
        &out);
  }
  out.body = read_body(request);
  return out;
}

Responder scheme_responder(WebKitURISchemeRequest* request) {
  auto pending = std::make_shared<Pending>(request);
  return [pending](PageResponse response) {
    if (pending->answered) return;
    // Set before finish(), so a second call returns above and the destructor sends no error after
    // an answer.
    pending->answered = true;
    finish(pending->request.get(), response);
  };
}

}  // namespace tavik::desktop_host
