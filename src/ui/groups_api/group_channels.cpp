#include "src/ui/groups_api/group_channels.h"

#include <fmt/format.h>

#include <set>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/groups_api/group_path.h"
#include "src/ui/groups_api/proto/group_records.pb.h"

namespace tavik::groups_api {

namespace {

// A list past its bounds, or one paging in circles, is no list.
std::unexpected<api::ApiError> beyond_bounds() {
  return std::unexpected(api::ApiError::of(api::ApiError::Kind::MalformedResponse));
}

}  // namespace

veltra::Task<std::expected<std::vector<wire::ChannelRecord>, api::ApiError>> list_all_group_channels_bounded(
    std::string group_id) {
  std::vector<wire::ChannelRecord> channels;
  channels.reserve(kMaxGroupChannels);
  std::set<std::string> used_cursors;
  std::string cursor;
  for (int request = 0; request < kMaxChannelPages; ++request) {
    auto path = group_path(group_id, fmt::format("/channels?limit={}", kChannelPageSize));
    if (!path) co_return std::unexpected(api::refused_path_error());
    if (!models::trim_white_space(cursor).empty()) path->append("&cursor=").append(cursor);

    auto page = co_await api::fetch_record<ListChannelsResponse>(api::get_call(api::api_url(*path)),
                                                                 api::ObserveSend::Yes);
    if (!page) co_return std::unexpected(std::move(page.error()));
    for (auto& channel : *page->mutable_channels()) channels.push_back(std::move(channel));
    if (channels.size() > kMaxGroupChannels) co_return beyond_bounds();
    if (!page->has_next_cursor()) co_return channels;
    // A cursor seen before would page in circles.
    if (!used_cursors.insert(page->next_cursor()).second) co_return beyond_bounds();
    cursor = page->next_cursor();
  }
  co_return beyond_bounds();
}

}  // namespace tavik::groups_api
