#include "src/ui/groups_api/saved_messages.h"

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "wire/proto/saved_messages.pb.h"

namespace tavik::groups_api {

veltra::Task<std::expected<std::vector<SavedMessageSummary>, api::ApiError>> fetch_saved_messages() {
  auto response = co_await api::fetch_record<wire::SavedListResponse>(
      api::get_call(api::api_url("/v1/me/saved")), api::ObserveSend::Yes);
  if (!response) co_return std::unexpected(std::move(response.error()));
  std::vector<SavedMessageSummary> saved;
  saved.reserve(response->saved_size());
  for (const auto& entry : response->saved()) {
    saved.push_back({entry.channel_id(), entry.body(), entry.source_name(), entry.source_handle(),
                     entry.message_id(), entry.saved_at_ms(), entry.created_at_ms(), entry.is_group()});
  }
  co_return saved;
}

}  // namespace tavik::groups_api
