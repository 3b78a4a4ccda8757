#pragma once
// A group's configuration snapshot, read and replaced whole. The server may
// know fields this client does not: those of the last read are written back
// with the next write, so a write never erases them. Main thread only.

#include <expected>
#include <optional>
#include <string>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"
#include "wire/proto/group_frames.pb.h"

namespace tavik::groups_api {

// GET /v1/groups/{group}/config; MalformedResponse without a config.
veltra::Task<std::expected<wire::GroupConfigSnapshot, api::ApiError>> fetch_group_config(
    std::string group_id);

// PUT /v1/groups/{group}/config. Its outcome does not pass the send-result
// observer; callers that need the configuration read it again.
veltra::Task<std::expected<void, api::ApiError>> put_group_config(
    std::string group_id, std::optional<wire::GroupConfigSnapshot> snapshot);

}  // namespace tavik::groups_api
