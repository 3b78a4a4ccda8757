/*
 * Lists, adds and removes the user's saved messages through the chat API. The three coroutines are
 * independent and keep no local copy, so a caller sees the effect of a save or removal by fetching
 * again.
 */
#include "src/ui/groups_api/saved_messages.h"

#include <string>
#include <utility>

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "wire/proto/ok_response.pb.h"
#include "wire/proto/saved_messages.pb.h"

namespace tavik::groups_api {

veltra::Task<std::expected<std::vector<SavedMessageSummary>, api::ApiError>> fetch_saved_messages() {
  auto response = co_await api::fetch_record<wire::SavedListResponse>(
      api::get_call(api::api_url("/v1/me/saved")), api::ObserveSend::Yes);
  if (!response) co_return std::unexpected(std::move(response.error()));
  std::vector<SavedMessageSummary> saved;
  saved.reserve(response->saved_size());
  for (const auto& entry : response->saved()) {
    // Filled by position: four strings, then message id, saved time and created time. The three
    // numbers share a type, so reordering the struct's fields would mix them up without an error
    // from the compiler.
    saved.push_back({entry.channel_id(), entry.body(), entry.source_name(), entry.source_handle(),
                     entry.message_id(), entry.saved_at_ms(), entry.created_at_ms(), entry.is_group()});
  }
  co_return saved;
}

veltra::Task<std::expected<void, api::ApiError>> save_message(std::string channel_id,
                                                              std::int64_t message_id) {
  wire::SavedMessage body;
  body.set_message_id(message_id);
  body.set_channel_id(std::move(channel_id));
  // The status alone decides here; the reply body is not decoded, unlike in unsave_message.
  co_return co_await api::send_for_status(
      api::protobuf_call(api::HttpMethod::Post, api::api_url("/v1/me/saved"), body), api::ObserveSend::Yes);
}

veltra::Task<std::expected<void, api::ApiError>> unsave_message(std::int64_t message_id) {
  auto answer = co_await api::fetch_record<wire::OkResponse>(
      api::ApiCall{api::HttpMethod::Delete,
                   api::api_url("/v1/me/saved/" + std::to_string(message_id)),
                   {},
                   std::nullopt},
      api::ObserveSend::Yes);
  // A reply that can't be decoded lands here with the request errors. The decoded message itself
  // is dropped unread.
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  co_return std::expected<void, api::ApiError>{};
}

}  // namespace tavik::groups_api
