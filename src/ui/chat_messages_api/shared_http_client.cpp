// The client every request of the program shares, built once with the
// service's headers and time-outs.

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "src/ui/chat_messages_api/http_client.h"
#include "veltra/fatal.h"
#include "veltra/logging.h"

namespace tavik::api {

namespace {

constexpr std::chrono::milliseconds kConnectTimeout{5'000};
constexpr std::chrono::milliseconds kTotalTimeout{15'000};

}  // namespace

std::string zero_device_id() { return std::string(32, '0'); }

// Tries the configured options first. If that fails, the plain client goes without the headers and
// time-outs set here, and a second failure ends in veltra::fatal.
std::shared_ptr<HttpClient> build_http_client() {
  HttpClientOptions configured;
  configured.default_headers = {{"x-app-device", zero_device_id()}, {"x-app-platform", "macOS"}};
  configured.connect_timeout = kConnectTimeout;
  configured.total_timeout = kTotalTimeout;
  if (auto client = HttpClient::create(std::move(configured))) return client;
  veltra::log::logger(veltra::log::kHttpPoolTarget)
      ->warn("the configured HTTP client could not be built; using a plain one");
  if (auto client = HttpClient::create(HttpClientOptions{})) return client;
  veltra::fatal("Client::new()");
}

namespace {
HttpClient* g_shared_client = nullptr;  // main thread
}  // namespace

// The static initialiser runs once, on the first call, and records the raw pointer as it goes. The
// static shared_ptr keeps that object alive, so the raw pointer needs no ownership.
std::shared_ptr<HttpClient> http_client() {
  static const std::shared_ptr<HttpClient> client = [] {
    auto built = build_http_client();
    g_shared_client = built.get();
    return built;
  }();
  return client;
}

// Does nothing if http_client() was never called; going through it here would build a client just
// to stop it.
void stop_http_client() {
  if (g_shared_client != nullptr) g_shared_client->stop();
}

}  // namespace tavik::api
