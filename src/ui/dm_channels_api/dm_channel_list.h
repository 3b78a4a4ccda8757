#pragma once
// The server's list of the account's DM channels (GET /v1/me/dm-channels, a
// JSON ListDmChannelsResp). Main thread only.

#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/dm_channels_api/dm_channel_summary.h"
#include "veltra/task.h"

namespace tavik::dm_channels_api {

// The answer is read with parse_dm_channel_list (dm_channel_summary.h); a
// missing list is an empty one, so it merges nothing.
// The request with the bearer token; a refusal passes the response gate.
veltra::Task<std::expected<std::vector<DmChannelSummary>, api::ApiError>> fetch_dm_channel_list();

}  // namespace tavik::dm_channels_api
