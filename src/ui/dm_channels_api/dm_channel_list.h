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

// The "dm_channels" of the answer; none when the text is no object, lacks
// the list, or an item lacks channel_id, peer_tavikaccountid or
// peer_username, or holds a member of the wrong type.
std::optional<std::vector<DmChannelSummary>> parse_dm_channel_list(std::string_view text);

// The request with the bearer token; a refusal passes the response gate.
veltra::Task<std::expected<std::vector<DmChannelSummary>, api::ApiError>> fetch_dm_channel_list();

}  // namespace tavik::dm_channels_api
