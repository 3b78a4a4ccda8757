/*
 * Hands each call straight on to the module that does the work, so the group event code reaches
 * all of them through one namespace.
 */
#include "src/ui/state/group_events/group_refreshes.h"

#include "src/ui/chat_list/channel_service/member_roles_reconcile.h"
#include "src/ui/groups_api/group_member_pages.h"
#include "src/ui/state/group_config_sync/group_config_snapshot.h"
#include "src/ui/state/group_lifecycle/group_forget.h"

namespace tavik::group_events {

void refresh_member_roles(const std::string& group_id, bool force) {
  channel_service::refresh_member_roles(group_id, force);
}

void apply_group_config_snapshot(const std::string& group_id, const wire::GroupConfigSnapshot& snapshot) {
  group_config_sync::apply_group_config_snapshot(group_id, snapshot);
}

void forget_group_locally(const std::string& group_id) { group_lifecycle::forget_group_locally(group_id); }

// Takes the id by value: the coroutine owns its copy, so the caller's string may go away while the
// task is suspended.
veltra::Task<bool> list_group_members(std::string group_id) {
  co_return co_await groups_api::list_group_members(std::move(group_id));
}

}  // namespace tavik::group_events
