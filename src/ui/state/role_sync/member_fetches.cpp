/*
 * Brings members' roles, powers and name colours from the server into the local maps. The request
 * functions resolve a member to an account, use a shared set to hold back repeated fetches, and
 * start a session task that does the fetch. A role list passes through the pending changes before
 * it is stored, so a reply that predates a change does not undo it locally.
 */
#include "src/ui/state/role_sync/member_fetches.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/roles_api/member_roles.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/role_sync/sync_state.h"
#include "src/ui/state/roles_powers/power_catalogue.h"
#include "veltra/spawn.h"

namespace tavik::role_sync {

// With a pending grant of c and a pending revoke of a, a fetched list of a, b becomes b, c.
// Changes of other groups or members are skipped.
void apply_member_roles_reply(std::string_view group_id, std::string_view account,
                              std::vector<std::string>& roles) {
  for (const auto& [key, grant] : pending_role_changes()) {
    const auto& [group, member, role] = key;
    if (group != group_id || member != account) continue;
    if (grant) {
      if (std::ranges::find(roles, role) == roles.end()) roles.push_back(role);
    } else {
      std::erase(roles, role);
    }
  }
}

void request_member_roles_sync(std::string_view group_id, std::string_view member) {
  const std::optional<std::string> account = group_members::resolve_member_identity(group_id, member);
  if (!account) return;
  MemberKey pair{std::string(group_id), *account};
  // The pair stays in the set after a successful fetch, so the set alone does not show that roles
  // are present; if the local entry has gone, a new fetch is started.
  if (ROLE_SYNC_INFLIGHT->contains(pair) &&
      group_members::MEMBER_ROLES.peek().contains(group_members::member_scope_key(group_id, *account)))
    return;
  // Emptying the set keeps it bounded and costs at most some repeated fetches.
  if (ROLE_SYNC_INFLIGHT->size() >= kRoleSyncInflightLimit) ROLE_SYNC_INFLIGHT->clear();
  ROLE_SYNC_INFLIGHT->insert(pair);
  identity::spawn_for_session(refresh_member_roles(std::move(pair.first), std::move(pair.second)));
}

veltra::Task<void> refresh_member_roles(std::string group_id, std::string account) {
  std::optional<std::vector<std::string>> roles = co_await roles_api::fetch_member_roles(group_id, account);
  if (!roles) {
    ROLE_SYNC_INFLIGHT->erase({group_id, account});
    co_return;
  }
  // The overlay is applied after the wait, so it includes changes made while the fetch was
  // running.
  apply_member_roles_reply(group_id, account, *roles);
  group_members::set_member_roles_local(group_id, account, std::move(*roles));
}

void request_member_powers_sync(std::string_view group_id, std::string_view member) {
  MemberKey pair{std::string(group_id), std::string(member)};
  if (POWER_SYNC_REQUESTED->contains(pair)) return;
  std::optional<std::string> account = group_members::resolve_member_identity(group_id, member);
  if (!account) return;
  // Marked only once the account is known, so a name that cannot be resolved yet may be asked for
  // again.
  POWER_SYNC_REQUESTED->insert(std::move(pair));
  identity::spawn_for_session(fetch_member_permissions(std::string(group_id), std::move(*account)));
}

veltra::Task<void> fetch_member_permissions(std::string group_id, std::string account) {
  const std::optional<std::vector<std::string>> keys =
      co_await roles_api::fetch_member_permissions(group_id, account);
  // No reply leaves the old powers alone, whereas an empty reply replaces them with an empty list.
  if (!keys) co_return;
  std::vector<std::string> labels;
  for (const std::string& key : *keys)
    if (auto label = roles_powers::power_label_for_key(key)) labels.push_back(std::move(*label));
  group_members::MEMBER_POWERS.with_mut([&](group_members::TextListMap& powers) {
    powers[group_members::member_scope_key(group_id, account)] = std::move(labels);
  });
}

veltra::Task<void> fetch_member_name_colors(std::string group_id) {
  auto colors = co_await roles_api::fetch_member_name_colors(group_id);
  if (!colors) co_return;
  // The separator is part of the prefix, so clearing group g1 does not touch the entries of g12.
  const std::string prefix = group_id + "::";
  group_members::MEMBER_NAME_COLORS.with_mut([&](group_members::TextMap& all) {
    // Old entries go first; otherwise a member whose colour was removed on the server would keep
    // it here.
    std::erase_if(all, [&](const auto& entry) { return entry.first.starts_with(prefix); });
    for (const auto& [member, color] : *colors)
      if (!models::trim_white_space(color).empty()) all[prefix + member] = color;
  });
}

}  // namespace tavik::role_sync
