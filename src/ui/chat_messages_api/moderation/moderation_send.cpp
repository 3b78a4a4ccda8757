#include "src/ui/chat_messages_api/moderation/moderation_send.h"

#include <utility>

#include "src/ui/chat_messages_api/http_client.h"
#include "src/ui/chat_messages_api/service_hosts.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "veltra/logging.h"

namespace tavik::api {

veltra::Task<std::expected<HttpResponse, ApiError>> send_with_bearer(ApiCall call, std::string token) {
  auto logger = veltra::log::logger("api");
  if (token.empty()) co_return std::unexpected(ApiError::of(ApiError::Kind::SignedOut));
  if (!is_service_url(call.url) || !is_plain_request_target(call.url)) {
    logger->warn("moderation: refused before sending: a URL off the service hosts");
    co_return std::unexpected(refused_path_error());
  }
  HttpRequest request{call.method, std::move(call.url), std::move(call.headers), std::move(call.body),
                      service_hosts().test_ca_file};
  request.headers.emplace_back("authorization", "Bearer " + token);
  HttpOutcome outcome = co_await http_client()->send(std::move(request));
  if (!outcome) {
    logger->debug("moderation: transport failure: {}", outcome.error().message);
    co_return std::unexpected(ApiError::of(ApiError::Kind::Network));
  }
  co_return std::move(*outcome);
}

}  // namespace tavik::api
