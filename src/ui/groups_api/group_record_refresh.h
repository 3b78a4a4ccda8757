#pragma once
// A group's record as the groups API answers it (GET /v1/groups/{group}),
// and the epochs this client knows of groups: raised when the server answers
// with another group or refuses it, so what was cached for the group counts
// as stale. Epochs are in memory and per account. Main thread only.

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/groups_api/group_update.h"
#include "veltra/task.h"
#include "veltra/vdom/global_state.h"

namespace tavik::groups_api {

inline veltra::GlobalState<std::map<std::string, std::int64_t, std::less<>>> GROUP_EPOCHS;

// The epoch known for the group; none before any was stored or raised.
std::optional<std::int64_t> known_group_epoch(std::string_view group_id);
// Keeps the higher of the known epoch and `epoch`.
void store_group_epoch(std::string_view group_id, std::int64_t epoch);
// One above the known epoch (1 when none is known).
void bump_group_epoch(std::string_view group_id);

struct FetchedGroupRecord {
  GroupRecord record;
  std::optional<std::int64_t> epoch;  // the answer's "epoch", when it carries one
};

// GET /v1/groups/{group}. MalformedResponse for a 2xx answer that is no
// group record; an id that the path refuses sends nothing (BadRequest).
veltra::Task<std::expected<FetchedGroupRecord, api::ApiError>> fetch_group_record(std::string group_id);

}  // namespace tavik::groups_api
