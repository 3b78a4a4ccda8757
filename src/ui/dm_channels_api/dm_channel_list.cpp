#include "src/ui/dm_channels_api/dm_channel_list.h"

#include <string>
#include <utility>

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"

namespace tavik::dm_channels_api {

veltra::Task<std::expected<std::vector<DmChannelSummary>, api::ApiError>> fetch_dm_channel_list() {
  auto answer =
      co_await api::fetch_body(api::get_call(api::api_url("/v1/me/dm-channels")), api::ObserveSend::No);
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  auto summaries = parse_dm_channel_list(*answer);
  if (!summaries) co_return std::unexpected(api::ApiError::of(api::ApiError::Kind::MalformedResponse));
  co_return std::move(*summaries);
}

}  // namespace tavik::dm_channels_api
