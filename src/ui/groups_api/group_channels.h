#pragma once
// A group's whole channel list, read page by page within hard limits: 100
// per page, at most 5 requests and 500 channels. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "veltra/task.h"
#include "wire/proto/channel_record.pb.h"

namespace tavik::groups_api {

inline constexpr int kChannelPageSize = 100;
inline constexpr int kMaxChannelPages = 5;
inline constexpr std::size_t kMaxGroupChannels = 500;

// The channels in the order received; none on any failure, past a limit, or
// when the server repeats a cursor.
veltra::Task<std::optional<std::vector<wire::ChannelRecord>>> list_all_group_channels_bounded(
    std::string group_id);

// Replaces the group's entry of the chat list's channel cache with the list
// read now; a failed read leaves it as it was.
veltra::Task<void> refresh_group_channels_task(std::string group_id);

}  // namespace tavik::groups_api
