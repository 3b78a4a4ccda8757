/*
 * Reconciles the server's list of the user's groups with the local rows and pending marks.
 * refresh_my_groups takes a number before it fetches; reconcile_my_groups uses that number both to
 * drop an overtaken answer and to tell which adoptions the answer could not know of. The counters
 * and adoption notes are shared through GROUP_LIST_REQUESTS.
 */
#include "src/ui/state/group_lifecycle/group_sync.h"

#include <algorithm>
#include <set>
#include <utility>

#include "src/models/uuid_text.h"
#include "src/models/white_space.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/my_groups.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/state/group_lifecycle/group_forget.h"
#include "src/ui/state/group_lifecycle/group_merge.h"
#include "src/ui/state/group_lifecycle/group_subscriptions.h"
#include "src/ui/state/group_lifecycle/pending_group_creates.h"

namespace tavik::group_lifecycle {

std::uint64_t number_group_list_request() { return ++GROUP_LIST_REQUESTS->sent; }

// A repeated adoption overwrites the earlier number. With 3 requests sent the entry is 3: the
// answer to request 3 keeps it, since 3 < 3 is false, and the answer to request 4 drops it.
void note_group_adopted(std::string_view group_id) {
  GROUP_LIST_REQUESTS->adopted_after.insert_or_assign(std::string(group_id), GROUP_LIST_REQUESTS->sent);
}

bool reconcile_my_groups(const std::vector<groups_api::GroupRecord>& groups, std::uint64_t request) {
  GroupListRequests& requests = *GROUP_LIST_REQUESTS;
  if (request < requests.applied) return false;
  requests.applied = request;
  // Adopted before this request went out: the answer speaks for them now.
  std::erase_if(requests.adopted_after, [&](const auto& entry) { return entry.second < request; });

  std::set<std::string, std::less<>> listed;
  for (const groups_api::GroupRecord& group : groups) {
    const std::string_view id = models::trim_white_space(group.group_id);
    if (!id.empty()) listed.emplace(id);
  }
  std::set<std::string, std::less<>> members = listed;
  for (const auto& [id, _] : requests.adopted_after) members.insert(id);
  groups_api::SERVER_GROUP_IDS.set(members);
  groups_api::SERVER_GROUPS_LOADED.set(true);

  const PendingGroupIds pending = pending_group_create_ids();
  std::vector<std::string> removed;
  std::set<std::string, std::less<>> rows;
  for (const wire::UserGroupRecord& row : groups_api::USER_GROUPS.peek()) {
    rows.insert(row.id());
    if (!members.contains(row.id()) && !pending.contains(row.id())) removed.push_back(row.id());
  }
  std::ranges::sort(removed);
  removed.erase(std::ranges::unique(removed).begin(), removed.end());

  // Tests against the listed ids, not the members, so a group adopted meanwhile but not yet listed
  // is no reason to drop its mark.
  PENDING_LOCAL_GROUP_CREATES.change([&](PendingGroupIds& ids) {
    return std::erase_if(ids, [&](const std::string& mark) {
             const std::string_view id = models::trim_white_space(mark);
             return !models::is_canonical_uuid(id) || !rows.contains(id) || listed.contains(id);
           }) > 0;
  });

  send_unsubscribe_groups(removed);
  for (const std::string& id : removed) forget_group_locally(id);
  merge_server_groups(groups);
  return true;
}

veltra::Task<std::expected<void, api::ApiError>> refresh_my_groups() {
  // Taken before the suspension, so a group adopted while the fetch runs gets an entry no lower
  // than this number and survives the answer.
  const std::uint64_t request = number_group_list_request();
  auto groups = co_await groups_api::fetch_my_groups();
  if (!groups) co_return std::unexpected(std::move(groups.error()));
  reconcile_my_groups(*groups, request);
  co_return std::expected<void, api::ApiError>();
}

}  // namespace tavik::group_lifecycle
