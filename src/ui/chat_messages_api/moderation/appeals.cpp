/*
 * Submits an appeal by choosing a token, finding the appeals URL through the services directory,
 * posting the request and decoding the answer, with each failed step mapped to a SubmitFailure.
 */
#include "src/ui/chat_messages_api/moderation/appeals.h"

#include <utility>

#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/chat_messages_api/moderation/services_directory.h"

namespace tavik::api {

veltra::Task<std::expected<wire::AppealSubmitResponse, SubmitFailure>> submit_appeal(AppealTarget appeal) {
  std::optional<std::string> token;
  // An appeal token that is present but empty counts as absent, so the session's token is tried
  // next.
  if (appeal.appeal_token && !appeal.appeal_token->empty()) {
    token = std::move(appeal.appeal_token);
  } else {
    token = auth_token();
  }
  // Tested before the directory is loaded, so without a token not even the directory request goes
  // out.
  if (!token) co_return std::unexpected(SubmitFailure::NotSent);

  auto appeals_url = co_await load_services_directory();
  if (!appeals_url) co_return std::unexpected(SubmitFailure::Unreachable);
  wire::AppealSubmitRequest request;
  request.set_app("chat");
  request.set_kind(appeal.kind);
  request.set_message_id(appeal.message_id);
  request.set_chat_id(appeal.chat_id);
  request.set_target_id(appeal.target_id);
  auto body = co_await submit_to_moderation(protobuf_call(HttpMethod::Post, *appeals_url, request),
                                            std::move(*token), Gate::Pass, "appeal");
  if (!body) co_return std::unexpected(body.error());
  auto result = decode_record<wire::AppealSubmitResponse>(*body);
  if (!result) co_return std::unexpected(SubmitFailure::Refused);
  co_return std::move(*result);
}

}  // namespace tavik::api
