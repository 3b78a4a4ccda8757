/*
 * Fetches the signed-in member's roles in a group and stores them locally, trying again when a
 * step fails. The entry point marks the group as in flight, raises its generation and spawns a
 * coroutine holding that number. The coroutine compares its number after each wait, so only the
 * newest task for a group writes roles or clears the mark.
 */
#include "src/ui/chat_list/channel_service/member_roles_reconcile.h"

#include <cstdint>
#include <set>

#include "src/ui/roles_api/member_roles.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/role_sync/member_fetches.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/time.h"

namespace tavik::channel_service {

namespace {

inline veltra::GlobalState<std::set<std::string, std::less<>>> RECONCILE_IN_FLIGHT;
inline veltra::GlobalState<std::map<std::string, std::uint64_t, std::less<>>> RECONCILE_GENERATION;

bool still_current(const std::string& group_id, std::uint64_t generation) {
  auto it = RECONCILE_GENERATION->find(group_id);
  return it != RECONCILE_GENERATION->end() && it->second == generation;
}

veltra::Task<void> reconcile_member_roles(std::string group_id, std::uint64_t generation) {
  auto log = veltra::log::logger("chat_list");
  bool colours_started = false;
  // Each delay is waited before its own try, so the four tries add up to 12 seconds of waiting,
  // besides the time the fetches take.
  for (std::int64_t delay : kReconcileDelaysMs) {
    if (delay > 0) co_await veltra::sleep(delay);
    if (!still_current(group_id, generation)) co_return;
    const auto own = identity::signed_in_account_id();
    if (!own) {
      log->warn("roles-reconcile: signed-in identity not readable yet; will retry");
      continue;
    }
    // Name colours are requested once per task, however often the roles fetch is retried.
    if (!colours_started) {
      colours_started = true;
      identity::spawn_for_session(role_sync::fetch_member_name_colors(group_id));
    }
    auto roles = co_await roles_api::fetch_member_roles(group_id, *own);
    if (!roles) {
      log->warn("roles-reconcile: fetch_member_roles failed; will retry");
      continue;
    }
    // A forced refresh may have started during the fetch; without this second check an older reply
    // could overwrite the newer one and clear the newer task's mark.
    if (!still_current(group_id, generation)) co_return;
    RECONCILE_IN_FLIGHT->erase(group_id);
    // Role changes still on their way to the server stay as the user made them.
    role_sync::apply_member_roles_reply(group_id, *own, *roles);
    group_members::set_member_roles_local(group_id, *own, std::move(*roles));
    (*MEMBER_ROLES_STALE)[group_id] = false;
    // What the member may do here follows their roles: read the powers the
    // roles give now, so that a grant works on this device without a visit
    // to the member's own permissions page.
    co_await role_sync::fetch_member_permissions(group_id, *own);
    co_return;
  }
  if (!still_current(group_id, generation)) co_return;
  RECONCILE_IN_FLIGHT->erase(group_id);
  log->warn(
      "roles-reconcile: retries exhausted — MEMBER_ROLES may be stale for this group until the next group "
      "open or role_change frame");
}

}  // namespace

void refresh_member_roles(std::string_view group_id, bool force) {
  if (group_id.empty()) return;
  if (!force) {
    // A group with no entry counts as stale, so its first refresh goes ahead.
    auto stale = MEMBER_ROLES_STALE->find(group_id);
    if (stale != MEMBER_ROLES_STALE->end() && !stale->second) return;
    if (RECONCILE_IN_FLIGHT->contains(group_id)) return;
  }
  RECONCILE_IN_FLIGHT->emplace(group_id);
  // A new entry starts at 0, so the first task gets 1. If a forced call then makes it 2, task 1
  // sees 2 and returns, leaving the mark to task 2.
  const std::uint64_t generation = ++(*RECONCILE_GENERATION)[std::string(group_id)];
  identity::spawn_for_session(reconcile_member_roles(std::string(group_id), generation));
}

}  // namespace tavik::channel_service
