/*
 * Collects a group's channels by letting read_group_pages fetch the pages while a callback appends
 * each one to a single list. An error drops what was gathered so far, so callers get the whole
 * list or none of it.
 */
#include "src/ui/groups_api/group_channels.h"

#include <utility>

#include "src/ui/groups_api/group_pages.h"
#include "src/ui/groups_api/proto/group_records.pb.h"

namespace tavik::groups_api {

veltra::Task<std::expected<std::vector<wire::ChannelRecord>, api::ApiError>> list_all_group_channels_bounded(
    std::string group_id) {
  std::vector<wire::ChannelRecord> channels;
  channels.reserve(kMaxGroupChannels);
  // The callback holds a reference to channels, which stays valid across the await because it
  // lives in this coroutine's frame.
  auto read = co_await read_group_pages<ListChannelsResponse>(std::move(group_id), "channels",
                                                              [&channels](ListChannelsResponse& page) {
                                                                for (auto& channel : *page.mutable_channels())
                                                                  channels.push_back(std::move(channel));
                                                                // Checked after the whole page is appended: 500
                                                                // channels pass, 501 return false and end the read.
                                                                return channels.size() <= kMaxGroupChannels;
                                                              });
  if (!read) co_return std::unexpected(std::move(read.error()));
  co_return channels;
}

}  // namespace tavik::groups_api
