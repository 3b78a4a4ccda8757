/*
 * Writes and queries the in-memory maps of group members, roles and owners. The writers trim the
 * account id and drop the call unless it is canonical, so the ids they store have one form; the
 * queries compare the id as given.
 */
#include "src/ui/app/group_members/group_members.h"

#include <algorithm>

#include "src/models/account_number.h"
#include "src/models/white_space.h"

namespace tavik::group_members {

// Joins the ids untrimmed: group "g1" and account "42" give "g1::42". To find an entry written by
// set_member_roles_local, pass the trimmed account id.
std::string member_scope_key(std::string_view group_id, std::string_view account_id) {
  std::string key(group_id);
  key += "::";
  key += account_id;
  return key;
}

void set_member_roles_local(std::string_view group_id, std::string_view account_id,
                            std::vector<std::string> roles) {
  const std::string_view account = models::trim_white_space(account_id);
  if (group_id.empty() || !models::is_canonical_account_id(account)) return;
  // unique drops only neighbouring repeats, so the sort must come first: {b, a, b} becomes {a, b,
  // b}, then {a, b}. An empty list is stored as an empty entry.
  std::ranges::sort(roles);
  roles.erase(std::unique(roles.begin(), roles.end()), roles.end());
  MEMBER_ROLES.with_mut([&](auto& all) { all[member_scope_key(group_id, account)] = std::move(roles); });
}

void record_group_owner_id(std::string_view group_id, std::string_view account_id) {
  const std::string_view account = models::trim_white_space(account_id);
  if (group_id.empty() || !models::is_canonical_account_id(account)) return;
  auto it = GROUP_OWNER_ID.peek().find(group_id);
  // An owner already recorded is left alone, so the signal is not written for an unchanged value.
  if (it != GROUP_OWNER_ID.peek().end() && it->second == account) return;
  GROUP_OWNER_ID.with_mut([&](auto& all) { all[std::string(group_id)] = std::string(account); });
}

// False can also mean that the group's rows are not loaded: a group without an entry answers like
// an absent account.
bool is_group_member_cached(std::string_view group_id, std::string_view account_id) {
  if (group_id.empty() || account_id.empty()) return false;
  const auto& members = GROUP_MEMBERS.peek();
  const auto it = members.find(group_id);
  if (it == members.end()) return false;
  for (const auto& m : it->second) {
    if (m.tavikaccountid == account_id) return true;
  }
  return false;
}

bool is_group_owner(std::string_view account_id, std::string_view group_id) {
  if (group_id.empty() || !models::is_canonical_account_id(account_id)) return false;
  const auto& owner_id = GROUP_OWNER_ID.read();
  // Either source is enough; when the recorded owner matches, GROUP_OWNERS is not read at all.
  if (auto it = owner_id.find(group_id); it != owner_id.end() && it->second == account_id) return true;
  const auto& owners = GROUP_OWNERS.read();
  auto it = owners.find(group_id);
  return it != owners.end() && std::ranges::find(it->second, account_id) != it->second.end();
}

}  // namespace tavik::group_members
