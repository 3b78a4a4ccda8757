#pragma once
// A group's configuration snapshot, read and replaced whole. The server may
// know fields this client does not: those of the last read are written back
// with the next write, so a write never erases them. Main thread only.

#include <optional>
#include <string>

#include "veltra/task.h"
#include "wire/proto/group_frames.pb.h"

namespace tavik::groups_api {

// GET /v1/groups/{group}/config; none on any failure or without a config.
veltra::Task<std::optional<wire::GroupConfigSnapshot>> fetch_group_config(std::string group_id);

// PUT /v1/groups/{group}/config. The outcome is not reported: callers that
// need it read the configuration again.
veltra::Task<void> put_group_config(std::string group_id, std::optional<wire::GroupConfigSnapshot> snapshot);

}  // namespace tavik::groups_api
