#pragma once
// Keeping the local group list in step with the server's list of the
// user's groups (GET /v1/me/groups). Main thread only.
//
// The list requests are numbered as they go out. An answer older than one
// already applied is ignored, and an answer never removes a group that was
// created or joined after its request went out: such a list could not hold
// it yet.

#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/groups_api/group_update.h"
#include "veltra/task.h"
#include "veltra/vdom/global_state.h"

namespace tavik::group_lifecycle {

struct GroupListRequests {
  std::uint64_t sent = 0;     // numbers handed out so far
  std::uint64_t applied = 0;  // the newest answer reconciled
  // Group id -> requests sent when the group was adopted; a request of a
  // higher number went out after it.
  std::map<std::string, std::uint64_t, std::less<>> adopted_after;
};
inline veltra::GlobalState<GroupListRequests> GROUP_LIST_REQUESTS;

// The number of the next list request (sent + 1 of the requests before).
std::uint64_t number_group_list_request();
// Marks the group adopted after every list request sent so far.
void note_group_adopted(std::string_view group_id);

// With the groups of the answer to list request `request`; false when the
// answer is older than one applied and was ignored. Otherwise:
// 1. SERVER_GROUP_IDS becomes the answer's ids and the groups adopted since
//    the request; the list counts as loaded;
// 2. the removed groups are the rows that are neither listed, adopted since
//    the request nor pending creates;
// 3. pending marks go that are no canonical id, have no row, or are listed
//    (saved when any went);
// 4. the removed groups are unsubscribed, then forgotten;
// 5. the answer's records are merged.
bool reconcile_my_groups(const std::vector<groups_api::GroupRecord>& groups, std::uint64_t request);

// Fetches the user's groups and reconciles them; a failure changes nothing.
veltra::Task<std::expected<void, api::ApiError>> refresh_my_groups();

}  // namespace tavik::group_lifecycle
