#include "src/ui/groups_api/group_channels.h"

#include <fmt/format.h>

#include <set>
#include <utility>

#include "client_store/typed_access.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/groups_api/group_path.h"
#include "src/ui/groups_api/proto/group_records.pb.h"

namespace tavik::groups_api {

veltra::Task<std::optional<std::vector<wire::ChannelRecord>>> list_all_group_channels_bounded(
    std::string group_id) {
  std::vector<wire::ChannelRecord> channels;
  channels.reserve(kMaxGroupChannels);
  std::set<std::string> used_cursors;
  std::string cursor;
  for (int request = 0; request < kMaxChannelPages; ++request) {
    auto path = group_path(group_id, fmt::format("/channels?limit={}", kChannelPageSize));
    if (!path) co_return std::nullopt;
    if (!models::trim_white_space(cursor).empty()) path->append("&cursor=").append(cursor);

    auto answer = co_await api::send_authorized(
        api::ApiCall{api::HttpMethod::Get, api::api_url(*path), {}, std::nullopt}, api::ObserveSend::Yes);
    if (!answer) co_return std::nullopt;
    if (!answer->is_success()) {
      api::intercept_ban_response(*answer);
      co_return std::nullopt;
    }
    ListChannelsResponse page;
    if (!page.ParseFromString(answer->body)) co_return std::nullopt;
    for (auto& channel : *page.mutable_channels()) channels.push_back(std::move(channel));
    if (channels.size() > kMaxGroupChannels) co_return std::nullopt;
    if (!page.has_next_cursor()) co_return channels;
    // A cursor seen before would page in circles.
    if (!used_cursors.insert(page.next_cursor()).second) co_return std::nullopt;
    cursor = page.next_cursor();
  }
  co_return std::nullopt;
}

veltra::Task<void> refresh_group_channels_task(std::string group_id) {
  auto channels = co_await list_all_group_channels_bounded(group_id);
  if (!channels) co_return;
  chat_list::ChannelRecordsList list;
  for (auto& channel : *channels) *list.add_entries() = std::move(channel);
  const std::string key(models::trim_white_space(group_id));
  chat_list::GROUP_CHANNELS_CACHE.with_mut(
      [&](chat_list::GroupChannelsCacheMap& cache) { (*cache.mutable_entries())[key] = std::move(list); });
}

}  // namespace tavik::groups_api
