#pragma once
// The user's groups as the server lists them (GET /v1/me/groups). The group
// lifecycle reconciles the local list with the answer. Main thread only.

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

// The server's list of the user's groups; MalformedResponse for an answer
// parse_group_list refuses.
veltra::Task<std::expected<std::vector<GroupRecord>, api::ApiError>> fetch_my_groups();

}  // namespace tavik::groups_api
