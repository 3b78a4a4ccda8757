/*
 * Answers which powers a member holds from two sources: ownership, which grants all of them, and
 * the labels in MEMBER_POWERS. The checks for the signed-in account find its id first and then ask
 * the same questions. An inspection turns off the yes-or-no power checks, but not the ownership
 * check or the list of powers.
 */
#include "src/ui/groups_api/group_powers.h"

#include <algorithm>

#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::groups_api {

namespace {

// The pointer leads into the global's own map, so use it at once and do not keep it across a
// change. Null means no entry; an entry may still be an empty list.
const std::vector<std::string>* listed_powers(std::string_view account_id, std::string_view group_id) {
  const auto& all = group_members::MEMBER_POWERS.read();
  auto it = all.find(group_members::member_scope_key(group_id, account_id));
  return it == all.end() ? nullptr : &it->second;
}

}  // namespace

std::vector<std::string> member_powers_in_group(std::string_view account_id, std::string_view group_id) {
  if (group_members::is_group_owner(account_id, group_id)) return roles_powers::power_catalogue();
  const auto* powers = listed_powers(account_id, group_id);
  return powers == nullptr ? std::vector<std::string>{} : *powers;
}

bool member_has_power_in_group(std::string_view account_id, std::string_view group_id,
                               std::string_view power) {
  // Stands before the owner check, so that during an inspection even an owner is told no.
  if (le_mode::is_le_inspecting()) return false;
  if (group_members::is_group_owner(account_id, group_id)) return true;
  const auto* powers = listed_powers(account_id, group_id);
  return powers != nullptr && std::ranges::find(*powers, power) != powers->end();
}

bool self_has_power(std::string_view group_id, std::string_view power) {
  const auto own = identity::known_account_id();
  return own && member_has_power_in_group(*own, group_id, power);
}

bool self_is_group_owner(std::string_view group_id) {
  const auto own = identity::known_account_id();
  return own && group_members::is_group_owner(*own, group_id);
}

bool can_set_name_color(std::string_view group_id) { return self_has_power(group_id, kNameColorPower); }

}  // namespace tavik::groups_api
