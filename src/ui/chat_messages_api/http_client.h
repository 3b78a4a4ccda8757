#pragma once
// The one HTTPS client of the process (libcurl): HTTP/1.1 over TLS 1.2 or
// 1.3, https only (redirects included, up to 10; curl drops the
// authorization header when a redirect leaves the original host), pooled
// connections (kept alive and reused per host by every exchange of the
// client; a new one resumes the host's TLS session, tls_session_share.h),
// and the application's default headers and time-outs.
//
// Exchanges run on the client's worker thread; the awaiting task resumes on
// the main thread. An exchange either reads the answer whole into memory
// (send) or hands its body piece by piece to a sink on the worker (stream). The time-outs run on the
// runtime's clock (a test's virtual clock drives them), and curl enforces the same limits on the worker as a
// backstop. Destroying the awaiting task cancels its exchange. The client
// retries in one case only: a request sent on a pooled connection that had
// closed meanwhile (the server ends idle connections), which failed before
// any byte of its answer came, goes once more on a new connection when
// may_resend (http_exchange.h) allows it. The service may have acted on the
// first and lost only its answer, so a write that a second arrival could
// double fails to its caller instead. A failure's text is the program's own
// (TransportError), never the library's.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/ui/chat_messages_api/http_exchange.h"
#include "veltra/task.h"

namespace tavik::api {

struct HttpClientOptions {
  HeaderList default_headers;
  // None: the library's own defaults (the plain fallback client).
  std::optional<std::chrono::milliseconds> connect_timeout;
  std::optional<std::chrono::milliseconds> total_timeout;
  // The longest wait for the next piece of an answer (from the start until
  // the first byte, then from each byte to the next); none: no limit.
  std::optional<std::chrono::milliseconds> idle_timeout;
  // Answers are read whole into memory; a larger one fails the exchange.
  std::size_t max_body_bytes = 64u << 20;
};

// Receives the body of a streamed answer on the client's worker thread.
class BodySink {
 public:
  virtual ~BodySink() = default;
  // The final answer's status and headers (redirects are followed first),
  // once, before its first piece and also when the body is empty. Text: stop
  // the exchange with it.
  virtual std::optional<std::string> begin(const HttpResponse& head) = 0;
  // One piece of the body, in order. Text: stop the exchange with it.
  virtual std::optional<std::string> write(std::string_view piece) = 0;
};

class HttpClient {
 public:
  // None when the library or the worker cannot be set up.
  static std::shared_ptr<HttpClient> create(HttpClientOptions options);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  veltra::Task<HttpOutcome> send(HttpRequest request);

  // The same exchange with the body handed to `sink` as it arrives; the
  // outcome's body stays empty, and the body-size cap does not apply (the
  // sink sets its own). `received`, when set, runs on the main thread inside
  // this task with the number of body bytes the sink has taken so far, after
  // one or more pieces. A sink's refusal fails the exchange with its text
  // (kind Other); a stall longer than the idle time-out fails it as Timeout.
  veltra::Task<HttpOutcome> stream(HttpRequest request, std::shared_ptr<BodySink> sink,
                                   std::function<void(std::uint64_t received)> received = {});

  // Abandons every exchange still on the worker and joins its thread; later
  // sends fail at once. Main thread, with no send awaited any more.
  void stop();

  const HttpClientOptions& options() const { return options_; }

  class Worker;

 private:
  HttpClient(HttpClientOptions options, std::unique_ptr<Worker> worker);
  veltra::Task<HttpOutcome> exchange(HttpRequest request, std::shared_ptr<BodySink> sink,
                                     std::function<void(std::uint64_t)> received);

  HttpClientOptions options_;
  std::unique_ptr<Worker> worker_;
};

// The value of the x-app-device header: 32 "0" characters.
std::string zero_device_id();

// The configured client: x-app-device and x-app-platform ("macOS"), 5 s to
// connect, 15 s for the whole exchange (for a body made as it is sent, 15 s
// without a piece taken or, once it is all sent, until the answer; for a
// paced request, HttpRequest::paced, 15 s without a byte). Falls back to a plain client, and
// stops the program with "Client::new()" when that fails too. Only
// http_client() calls it.
std::shared_ptr<HttpClient> build_http_client();

// The shared client, built on the first call (once, whoever calls first).
std::shared_ptr<HttpClient> http_client();

// At the program's end, once its tasks have ended and before the process's
// exit handlers run: stops the shared client if it was built. Its worker
// must not be inside a TLS exchange when OpenSSL's own exit handler frees
// the library's locks.
void stop_http_client();

}  // namespace tavik::api
