/*
 * Looks up the account's moderation state and reduces it to an appeal status. The lookup finds the
 * service through the directory, sends a GET with the given token and decodes the body.
 * appeal_status_of then takes that result, success or error, so a caller need not branch on
 * failure.
 */
#include "src/ui/chat_messages_api/moderation/my_moderation_state.h"

#include <utility>

#include "src/ui/chat_messages_api/moderation/moderation_send.h"
#include "src/ui/chat_messages_api/moderation/services_directory.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "veltra/logging.h"
#include "wire/record_codec.h"

namespace tavik::api {

veltra::Task<std::expected<wire::ModerationLookupResponse, ApiError>> fetch_my_moderation_state(
    std::string token) {
  auto report_url = co_await fetch_services_directory();
  // Whatever the directory's own error was, it is reported here as Network.
  if (!report_url) co_return std::unexpected(ApiError::of(ApiError::Kind::Network));
  const std::optional<std::string> base = moderation_base(*report_url);
  if (!base) co_return std::unexpected(ApiError::of(ApiError::Kind::MalformedResponse));
  // The base has no query, so the path can be appended directly.
  auto answer = co_await send_with_bearer(get_call(*base + "/my-state"), std::move(token));
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  auto body = accept_answer(std::move(*answer), Gate::Skip);
  if (!body) co_return std::unexpected(std::move(body.error()));
  auto record = wire::decode_record<wire::ModerationLookupResponse>(*body);
  if (!record) {
    veltra::log::logger("api")->info("moderation state: undecodable answer: {}", record.error().text());
    co_return std::unexpected(ApiError::of(ApiError::Kind::MalformedResponse));
  }
  co_return std::move(*record);
}

ui_flags::AppealStatus appeal_status_of(
    const std::expected<wire::ModerationLookupResponse, ApiError>& lookup) {
  if (!lookup) return ui_flags::AppealStatus::not_appealed();
  if (lookup->appeal_status() == "pending") return ui_flags::AppealStatus::pending();
  if (lookup->appeal_status() == "rejected") {
    // The presence check keeps an absent decision time apart from a time of 0.
    return ui_flags::AppealStatus::rejected(
        lookup->has_appeal_decided_at_ms() ? std::optional(lookup->appeal_decided_at_ms()) : std::nullopt);
  }
  return ui_flags::AppealStatus::not_appealed();
}

}  // namespace tavik::api
