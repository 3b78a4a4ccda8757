/*
 * Applies an agreement or its withdrawal twice: at once to the local role list, then to the server
 * in a retried background task. Each grant or revoke draws a new number for its group, and the
 * task compares its own number with the latest before each attempt and before it reports. Only the
 * newest task of a group can therefore mark it as failed. The numbers have no lock and rely on the
 * single thread.
 */
#include "src/ui/state/role_sync/agreed_role.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "src/ui/group_notices/agreement_sync.h"
#include "src/ui/roles_api/member_writes.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/role_sync/retry_loop.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"

namespace tavik::role_sync {

namespace {

auto logger() { return veltra::log::logger("role_sync"); }

// The last number handed out for each group. Entries are never removed here, so a number is not
// reused while an old task may still hold it. std::less<> lets a string_view be looked up without
// building a string.
std::map<std::string, std::uint64_t, std::less<>>& agreed_generations() {
  static std::map<std::string, std::uint64_t, std::less<>> generations;
  return generations;
}

// The new number is drawn before the failure mark is cleared, which retires any older task first;
// that task can then no longer put the mark back.
void start(std::string_view group_id, bool grant) {
  const std::uint64_t generation = next_agreed_generation(group_id);
  group_notices::AGREEMENT_SYNC_FAILED.with_mut(
      [&](std::set<std::string, std::less<>>& failed) { failed.erase(std::string(group_id)); });
  // The task gets its own copy of the id, since the caller's view may be gone when the task
  // resumes.
  identity::spawn_for_session(sync_agreed_role(std::string(group_id), grant, generation));
}

// "Agreed" added once to, or removed from, the signed-in member's roles;
// false (nothing written) without a signed-in account.
bool write_locally(std::string_view group_id, bool agreed) {
  // The role list is keyed by group and account, so without an account there is no key to write
  // under.
  const std::optional<std::string> account = identity::signed_in_account_id();
  if (!account) return false;
  // The list is copied, edited and stored whole; a member without an entry starts from an empty
  // list.
  std::vector<std::string> roles;
  const auto& all = group_members::MEMBER_ROLES.peek();
  if (auto it = all.find(group_members::member_scope_key(group_id, *account)); it != all.end())
    roles = it->second;
  // Agreeing twice leaves one entry, while a withdrawal drops every entry that matches.
  const bool held = std::ranges::any_of(roles, group_members::is_agreed_role);
  if (agreed && !held) roles.emplace_back(group_members::kAgreedRole);
  if (!agreed) std::erase_if(roles, group_members::is_agreed_role);
  group_members::set_member_roles_local(group_id, *account, std::move(roles));
  return true;
}

}  // namespace

// A group's first call inserts 0 and returns 1, the next returns 2, so 0 is never handed out.
std::uint64_t next_agreed_generation(std::string_view group_id) {
  auto it = agreed_generations().find(group_id);
  if (it == agreed_generations().end()) it = agreed_generations().emplace(std::string(group_id), 0).first;
  return ++it->second;
}

// A group that has drawn no number has no current task, and asking does not add an entry for it.
bool is_current_agreed_sync(std::string_view group_id, std::uint64_t generation) {
  auto it = agreed_generations().find(group_id);
  return it != agreed_generations().end() && it->second == generation;
}

void grant_agreed_role(std::string_view group_id) {
  if (!write_locally(group_id, true))
    logger()->warn(
        "agreed-grant: identity not warm \u2014 skipped the optimistic local write (no orphan key); the "
        "retried "
        "server grant will hydrate");
  // Started even when the local write was skipped: the task looks the account up again on each
  // attempt.
  start(group_id, true);
}

void revoke_agreed_role(std::string_view group_id) {
  if (!write_locally(group_id, false))
    logger()->warn(
        "agreed-revoke: identity not warm \u2014 skipped the optimistic local write (no orphan key); the "
        "retried "
        "server revoke will reconcile");
  start(group_id, false);
}

veltra::Task<void> sync_agreed_role(std::string group_id, bool grant, std::uint64_t generation) {
  const std::string_view op = grant ? "agreed-grant" : "agreed-revoke";
  const std::optional<roles_api::RoleCallError> gave_up =
      co_await run_attempts([&](std::size_t attempt) -> veltra::Task<AttemptEnd> {
        // Asked at the start of each attempt, because a newer grant or revoke may have come during
        // the wait between two attempts.
        if (!is_current_agreed_sync(group_id, generation)) co_return AttemptEnd::done();
        // Read anew each time, since the identity may become readable later. A missing one uses up
        // an attempt but does not end the task.
        const std::optional<std::string> account = identity::signed_in_account_id();
        if (!account) {
          logger()->warn("{}: signed-in identity not readable yet; will retry attempt={}", op, attempt);
          co_return AttemptEnd::retry(
              roles_api::RoleCallError::of(roles_api::RoleCallError::Kind::Retryable));
        }
        const std::string role(group_members::kAgreedRole);
        const roles_api::RoleCallError outcome =
            grant ? co_await roles_api::grant_role(group_id, *account, role)
                  : co_await roles_api::revoke_role(group_id, *account, role);
        // A revoke answered 404: the server does not hold Agreed, which is what the revoke wants.
        if (outcome.ok() || (!grant && outcome.kind == roles_api::RoleCallError::Kind::MissingRole))
          co_return AttemptEnd::done();
        // A refusal (403) stays a refusal however often it is asked; every
        // other failure is tried again.
        if (outcome.kind == roles_api::RoleCallError::Kind::Denied) co_return AttemptEnd::give_up(outcome);
        co_return AttemptEnd::retry(outcome);
      });
  // A newer grant or revoke that started during the last attempt owns the outcome now.
  if (!gave_up || !is_current_agreed_sync(group_id, generation)) co_return;
  // The branches differ only in what they log. Refusal and exhausted attempts both reach the mark
  // below, and the local role list is left as it was written.
  if (gave_up->kind == roles_api::RoleCallError::Kind::Denied)
    logger()->error("{}: gateway refused the write; it will be undone by the next server reconcile group={}",
                    op, group_id);
  else if (grant)
    logger()->error(
        "agreed-grant: retries exhausted \u2014 gateway does NOT hold Agreed; the tick will reset on the "
        "next "
        "server reconcile group={}",
        group_id);
  else
    logger()->error(
        "agreed-revoke: retries exhausted \u2014 gateway still holds Agreed; the un-agree will be undone by "
        "the "
        "next server reconcile group={}",
        group_id);
  group_notices::AGREEMENT_SYNC_FAILED.with_mut(
      [&](std::set<std::string, std::less<>>& failed) { failed.insert(group_id); });
}

}  // namespace tavik::role_sync
