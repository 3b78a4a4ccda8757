#pragma once
// A group's whole channel list, read page by page within hard limits: 100
// per page, at most 5 requests (group_pages.h) and 500 channels. Main thread
// only.

#include <expected>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"
#include "wire/proto/channel_record.pb.h"

namespace tavik::groups_api {

inline constexpr std::size_t kMaxGroupChannels = 500;

// The channels in the order received; MalformedResponse past a limit or
// when the server repeats a cursor.
veltra::Task<std::expected<std::vector<wire::ChannelRecord>, api::ApiError>> list_all_group_channels_bounded(
    std::string group_id);

}  // namespace tavik::groups_api
