/*
 * Sends a moderation request with the caller's token and reduces what can go wrong to a few
 * SubmitFailure values. submit_to_moderation checks le_mode, sends through send_with_bearer, then
 * sorts the result by transport, status and gate; only the body of a successful answer reaches its
 * caller.
 */
#include "src/ui/chat_messages_api/moderation/moderation_send.h"

#include <utility>

#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/logging.h"

namespace tavik::api {

veltra::Task<std::expected<HttpResponse, ApiError>> send_with_bearer(ApiCall call, std::string token) {
  auto sent = co_await send_with_token(std::move(call), std::move(token), ObserveSend::No);
  // The outer error means the pipeline refused the call; the inner one, tested next, means the
  // exchange itself failed and is logged before it becomes Network.
  if (!sent) co_return std::unexpected(sent.error());
  if (!*sent) {
    veltra::log::logger("api")->debug("moderation: transport failure: {}", sent->error().message);
    co_return std::unexpected(ApiError::of(ApiError::Kind::Network));
  }
  co_return std::move(**sent);
}

veltra::Task<std::expected<std::string, SubmitFailure>> submit_to_moderation(ApiCall call, std::string token,
                                                                             Gate gate,
                                                                             std::string_view what) {
  if (le_mode::le_writes_refused()) {
    veltra::log::logger("api")->info("{}: refused while inspecting", what);
    co_return std::unexpected(SubmitFailure::Refused);
  }
  auto answer = co_await send_with_bearer(std::move(call), std::move(token));
  if (!answer) {
    co_return std::unexpected(answer.error().kind == ApiError::Kind::Network ? SubmitFailure::Unreachable
                                                                             : SubmitFailure::Refused);
  }
  if (!answer->is_success()) {
    // The order matters: intercept_ban_response runs only for a 403 under Gate::Pass, and a 403 it
    // does not take is reported as Refused.
    if (gate == Gate::Pass && answer->status == 403 && intercept_ban_response(*answer)) {
      co_return std::unexpected(SubmitFailure::SessionEnded);
    }
    veltra::log::logger("api")->info("{}: refused with status {}", what, answer->status);
    co_return std::unexpected(SubmitFailure::Refused);
  }
  co_return std::move(answer->body);
}

}  // namespace tavik::api
