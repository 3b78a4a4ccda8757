#pragma once
// The one HTTPS client of the process (libcurl): HTTP/1.1 over TLS 1.2 or
// 1.3, https only (redirects included, up to 10; curl drops the
// authorization header when a redirect leaves the original host), pooled
// connections, and the application's default headers and time-outs.
//
// Exchanges run on the client's worker thread; the awaiting task resumes on
// the main thread. The time-outs run on the runtime's clock (a test's
// virtual clock drives them), and curl enforces the same limits on the
// worker as a backstop. Destroying the awaiting task cancels its exchange.
// The client never retries.

#include <chrono>
#include <cstddef>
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
  // Answers are read whole into memory; a larger one fails the exchange.
  std::size_t max_body_bytes = 64u << 20;
};

class HttpClient {
 public:
  // None when the library or the worker cannot be set up.
  static std::shared_ptr<HttpClient> create(HttpClientOptions options);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  veltra::Task<HttpOutcome> send(HttpRequest request);

  // Abandons every exchange still on the worker and joins its thread; later
  // sends fail at once. Main thread, with no send awaited any more.
  void stop();

  const HttpClientOptions& options() const { return options_; }

  class Worker;

 private:
  HttpClient(HttpClientOptions options, std::unique_ptr<Worker> worker);

  HttpClientOptions options_;
  std::unique_ptr<Worker> worker_;
};

// The value of the x-app-device header: 32 "0" characters.
std::string zero_device_id();

// The configured client: x-app-device and x-app-platform ("macOS"), 5 s to
// connect, 15 s for the whole exchange. Falls back to a plain client, and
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
