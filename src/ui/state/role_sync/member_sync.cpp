/*
 * Carries local changes of roles, powers, name colours and channel access to the server, each in a
 * task built on run_attempts. Role, power and name colour tasks check their generation after each
 * wait, so one overtaken by a newer change ends without a notice and leaves shared state to its
 * successor. A role task also keeps a pending entry, which protects the change from fetched role
 * lists until it is confirmed or given up. Creating a group's role definitions uses a loop of its
 * own and only logs its failure.
 */
#include "src/ui/state/role_sync/member_sync.h"

#include <fmt/format.h>

#include <optional>
#include <utility>

#include "src/ui/group_notices/role_sync_failure.h"
#include "src/ui/groups_api/group_member_pages.h"
#include "src/ui/roles_api/role_definitions.h"
#include "src/ui/state/role_sync/retry_loop.h"
#include "src/ui/state/role_sync/sync_state.h"
#include "veltra/logging.h"
#include "veltra/time.h"

namespace tavik::role_sync {

namespace {

using roles_api::RoleCallError;
using Kind = RoleCallError::Kind;

auto logger() { return veltra::log::logger("role_sync"); }

std::string_view operation_word(bool grant) { return grant ? "add" : "remove"; }

// The member's account key; the group's members are fetched once per task
// when the name is not known yet. `task` names the warning when it stays unknown.
veltra::Task<std::optional<std::string>> resolve_member(const std::string& group_id,
                                                        const std::string& member, bool& members_fetched,
                                                        std::string_view task) {
  // A name already known costs no request. The flag belongs to the calling task and is set before
  // the wait, so later attempts repeat only the lookup, which can still succeed once the members
  // are known by other means.
  std::optional<std::string> account = group_members::resolve_member_identity(group_id, member);
  if (!account && !members_fetched) {
    members_fetched = true;
    co_await groups_api::list_group_members(group_id);
    // The fetch's own result is not looked at; this second lookup tells whether it helped.
    account = group_members::resolve_member_identity(group_id, member);
  }
  if (!account)
    logger()->warn("{}: member identity not resolvable yet; will retry group={} member={}", task, group_id,
                   member);
  co_return account;
}

}  // namespace

veltra::Task<void> sync_member_roles_to_server(RoleChange change) {
  // Generations are keyed by the member as the change names it, pending entries by the resolved
  // account, because fetched role lists are matched by account.
  const SyncKey generation_key{change.group_id, change.member, change.role_id};
  // Stays empty until an account is found, so a task that gives up before that has nothing to
  // clear.
  std::optional<SyncKey> pending_key;
  bool members_fetched = false;
  // Lives outside the attempts, so a role is successfully created at most once per task.
  bool role_created = false;
  auto current = [&] { return is_current_role_sync(generation_key, change.generation); };

  const std::optional<RoleCallError> gave_up =
      co_await run_attempts([&](std::size_t) -> veltra::Task<AttemptEnd> {
        if (!current()) co_return AttemptEnd::done();
        const std::optional<std::string> account =
            co_await resolve_member(change.group_id, change.member, members_fetched, "role-sync");
        // Resolving may have waited for the member list. Without this check an overtaken task
        // could write its old grant or revoke over the newer change's pending entry.
        if (!current()) co_return AttemptEnd::done();
        if (!account) co_return AttemptEnd::retry(RoleCallError::of(Kind::Retryable));
        pending_key = SyncKey{change.group_id, *account, change.role_id};
        // Recorded before the request goes out, so a role list that arrives meanwhile already
        // keeps the change.
        record_pending_role_change(*pending_key, change.grant);
        RoleCallError outcome =
            change.grant ? co_await roles_api::grant_role(change.group_id, *account, change.role_id)
                         : co_await roles_api::revoke_role(change.group_id, *account, change.role_id);
        if (!current()) co_return AttemptEnd::done();
        // A grant of a role the server does not know creates the role and grants again within the
        // same attempt. If that second grant fails for a passing reason, the next attempt grants
        // once more, and a role still missing then ends the task instead of being created again.
        if (outcome.kind == Kind::MissingRole) {
          // Revoking a role the server does not know: the member does not hold it.
          if (!change.grant)
            outcome = RoleCallError::of(Kind::Ok);
          else if (role_created)
            co_return AttemptEnd::give_up(outcome);
          else {
            const RoleCallError created =
                co_await roles_api::create_role(change.group_id, change.role_id, false, change.position);
            if (!current()) co_return AttemptEnd::done();
            // A final refusal to create ends the task. After any other failure role_created is
            // still false, so the next attempt may try the creation again.
            if (created.is_final_refusal()) co_return AttemptEnd::give_up(created);
            if (!created.ok()) co_return AttemptEnd::retry(created);
            role_created = true;
            outcome = co_await roles_api::grant_role(change.group_id, *account, change.role_id);
            if (!current()) co_return AttemptEnd::done();
            if (outcome.kind == Kind::MissingRole) co_return AttemptEnd::give_up(outcome);
          }
        }
        // Cleared only on success. While attempts remain the entry stays, or a role list fetched
        // between them would show the change undone.
        if (outcome.ok()) clear_pending_role_change(*pending_key);
        co_return AttemptEnd::of(outcome);
      });
  // An overtaken task returns before the clearing below, since a newer change of the same role may
  // share the pending entry and now owns it.
  if (!gave_up || !current()) co_return;
  // With the entry gone, the next fetched role list shows what the server holds.
  if (pending_key) clear_pending_role_change(*pending_key);
  logger()->error(
      "role-sync: gateway does NOT hold this role change; the tick will revert on the next server reconcile "
      "group={} member={} role={}",
      change.group_id, change.member, change.role_id);
  group_notices::show_role_sync_failure(fmt::format("Couldn\u2019t {} the role \u201c{}\u201d. {}",
                                                    operation_word(change.grant), change.role_label,
                                                    roles_api::role_outcome_text(*gave_up)));
}

// Follows the same steps as a role change but keeps no pending entry and creates nothing on the
// server.
veltra::Task<void> sync_member_power(PowerChange change) {
  const SyncKey generation_key{change.group_id, change.member, change.power_key};
  bool members_fetched = false;
  auto current = [&] { return is_current_power_sync(generation_key, change.generation); };

  const std::optional<RoleCallError> gave_up =
      co_await run_attempts([&](std::size_t) -> veltra::Task<AttemptEnd> {
        if (!current()) co_return AttemptEnd::done();
        const std::optional<std::string> account =
            co_await resolve_member(change.group_id, change.member, members_fetched, "power-sync");
        if (!current()) co_return AttemptEnd::done();
        if (!account) co_return AttemptEnd::retry(RoleCallError::of(Kind::Retryable));
        const RoleCallError outcome =
            change.grant ? co_await roles_api::grant_permission(change.group_id, *account, change.power_key)
                         : co_await roles_api::revoke_permission(change.group_id, *account, change.power_key);
        if (!current()) co_return AttemptEnd::done();
        // For a revoke, a missing role means there is nothing left to take away and counts as
        // success; for a grant it ends the task without more attempts.
        if (outcome.kind == Kind::MissingRole)
          co_return change.grant ? AttemptEnd::give_up(outcome) : AttemptEnd::done();
        co_return AttemptEnd::of(outcome);
      });
  if (!gave_up || !current()) co_return;
  logger()->error(
      "power-sync: gateway does NOT hold this power change; the toggle will revert on the next server "
      "reconcile "
      "group={} member={} power={}",
      change.group_id, change.member, change.power_key);
  group_notices::show_role_sync_failure(fmt::format("Couldn\u2019t {} the power \u201c{}\u201d. {}",
                                                    operation_word(change.grant), change.power_label,
                                                    roles_api::role_outcome_text(*gave_up)));
}

veltra::Task<void> sync_member_name_color(std::string group_id, std::string account, std::string color,
                                          std::uint64_t generation) {
  // The caller passes an account rather than a name, so there is no resolving step and no member
  // fetch.
  const MemberKey key{group_id, account};
  auto current = [&] { return is_current_name_color_sync(key, generation); };
  const std::optional<RoleCallError> gave_up =
      co_await run_attempts([&](std::size_t) -> veltra::Task<AttemptEnd> {
        if (!current()) co_return AttemptEnd::done();
        const RoleCallError outcome = co_await roles_api::put_member_name_color(group_id, account, color);
        if (!current()) co_return AttemptEnd::done();
        co_return AttemptEnd::of(outcome);
      });
  if (!gave_up || !current()) co_return;
  logger()->error(
      "name-color-sync: gateway does NOT hold this colour; it will revert on the next reconcile "
      "group={} member={}",
      group_id, account);
  group_notices::show_role_sync_failure(
      fmt::format("Couldn\u2019t save the name colour. {}", roles_api::role_outcome_text(*gave_up)));
}

veltra::Task<void> sync_channel_access(std::string channel_id, std::string channel_name,
                                       roles_api::ChannelAccessWrite access) {
  // The id goes to the server and the name only into the notice. No generation is compared here,
  // so the outcome of each attempt alone decides whether the task goes on.
  const std::optional<RoleCallError> gave_up =
      co_await run_attempts([&](std::size_t) -> veltra::Task<AttemptEnd> {
        co_return AttemptEnd::of(co_await roles_api::patch_channel_access(channel_id, access));
      });
  if (!gave_up) co_return;
  logger()->error("channel-access-sync: gateway did NOT store this view/post access change channel={}",
                  channel_id);
  group_notices::show_role_sync_failure(
      fmt::format("Couldn\u2019t save who can view & post for \u201c{}\u201d. {}", channel_name,
                  roles_api::role_outcome_text(*gave_up)));
}

veltra::Task<void> ensure_group_roles(std::string group_id, std::vector<group_members::RoleMeta> roles) {
  // Holds the roles still to be created. Of a, b and c, if only c fails for a passing reason, the
  // next pass asks for c alone.
  std::vector<group_members::RoleMeta> outstanding = std::move(roles);
  // One pass per entry of the schedule; an entry of 0 runs without a wait.
  for (const std::int64_t delay : kRoleSyncRetryDelaysMs) {
    if (delay > 0) co_await veltra::sleep(delay);
    std::vector<group_members::RoleMeta> left;
    for (const group_members::RoleMeta& role : outstanding) {
      const RoleCallError outcome =
          co_await roles_api::create_role(group_id, role.name, role.hoist, role.position);
      // A refusal ends the whole task, not just this role, and leaves the group in
      // roles_ensure_started.
      if (outcome.kind == Kind::Denied) {
        logger()->warn("roles-ensure: gateway refused role creation (no manage_roles) group={}", group_id);
        co_return;
      }
      // Outcomes other than these two count as settled, and the role is not asked for again.
      if (outcome.kind == Kind::MissingRole || outcome.kind == Kind::Retryable) left.push_back(role);
    }
    outstanding = std::move(left);
    if (outstanding.empty()) co_return;
  }
  // Running out of passes takes the group out of the started set, unlike a refusal or full
  // success, which leave it there.
  roles_ensure_started().erase(group_id);
  logger()->error(
      "roles-ensure: retries exhausted \u2014 some role definitions are still missing server-side; grants "
      "against "
      "them will be healed on demand group={}",
      group_id);
}

}  // namespace tavik::role_sync
