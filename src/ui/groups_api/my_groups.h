#pragma once
// The user's groups as the server lists them (GET /v1/me/groups) and how
// that list lands in USER_GROUPS. Main thread only.
//
// The merge only adds and refreshes rows: a group missing from the server's
// list keeps its row until the group state itself reconciles removals.

#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/groups_api/group_update.h"
#include "veltra/task.h"

namespace tavik::groups_api {

// The "groups" of a ListGroupsResp; none when the answer is no object, lacks
// "groups" or holds a malformed group record.
std::optional<std::vector<GroupRecord>> parse_group_list(std::string_view text);

// Each server record refreshes the row with its id (name, photo, link slug,
// searchability and its revision, link switch) or is appended as a new row;
// records with a blank id are skipped. The rows are saved, and the link slugs
// recorded, only when something changed.
void apply_server_group_list(const std::vector<GroupRecord>& groups);

// Fetches and applies the list. Failures (no session, status, decode) change
// nothing.
veltra::Task<std::expected<void, api::ApiError>> fetch_my_groups();

}  // namespace tavik::groups_api
