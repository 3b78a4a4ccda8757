#include "src/ui/chat_messages_api/moderation/moderation_send.h"

#include <utility>

#include "veltra/logging.h"

namespace tavik::api {

veltra::Task<std::expected<HttpResponse, ApiError>> send_with_bearer(ApiCall call, std::string token) {
  auto sent = co_await send_with_token(std::move(call), std::move(token), ObserveSend::No);
  if (!sent) co_return std::unexpected(sent.error());
  if (!*sent) {
    veltra::log::logger("api")->debug("moderation: transport failure: {}", sent->error().message);
    co_return std::unexpected(ApiError::of(ApiError::Kind::Network));
  }
  co_return std::move(**sent);
}

}  // namespace tavik::api
