#pragma once
// A group's membership on the server: adding and removing a member, a
// member's nickname, and disbanding the group. Each is refused without a
// request while a Law Enforcement inspection is selected or when an id is
// blank or would change the request target. Main thread only.

#include <expected>
#include <string>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::groups_api {

struct AddMemberResult {
  enum class Kind { Added, Cooldown, Failed };
  Kind kind = Kind::Failed;
  std::string message;  // Cooldown: the server's message, empty when it gave none
  bool operator==(const AddMemberResult&) const = default;
};

// POST /v1/groups/{group}/members {"tavikaccountid"}. A 403 whose "error"
// is "group_rejoin_cooldown" is Cooldown and skips the response gate; any
// other refusal is Failed.
veltra::Task<AddMemberResult> add_group_member(std::string group_id, std::string account_id);

// DELETE /v1/groups/{group}/members/{account}: leaving and kicking.
veltra::Task<std::expected<void, api::ApiError>> remove_group_member(std::string group_id,
                                                                     std::string account_id);

// PUT /v1/groups/{group}/members/{account}/nickname {"nickname"} with the
// trimmed nickname; on success the group's first members page is fetched
// again.
veltra::Task<std::expected<void, api::ApiError>> set_member_nickname(std::string group_id,
                                                                     std::string account_id,
                                                                     std::string nickname);

// POST /v1/groups/{group}/disband {}.
veltra::Task<std::expected<void, api::ApiError>> disband_group_request(std::string group_id);

}  // namespace tavik::groups_api
