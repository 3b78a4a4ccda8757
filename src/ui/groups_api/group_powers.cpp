#include "src/ui/groups_api/group_powers.h"

#include "src/ui/app/group_members/group_members.h"
#include "src/ui/app/identity/identity.h"
#include "src/ui/app/le_mode/le_mode.h"

namespace tavik::groups_api {

bool member_has_power_in_group(std::string_view account_id, std::string_view group_id,
                               std::string_view /*power*/) {
  if (le_mode::is_le_inspecting()) return false;
  // Owners hold every power; no other member's powers are known yet.
  return group_members::is_group_owner(account_id, group_id);
}

bool self_has_power(std::string_view group_id, std::string_view power) {
  const auto own = identity::known_account_id();
  return own && member_has_power_in_group(*own, group_id, power);
}

bool self_is_group_owner(std::string_view group_id) {
  const auto own = identity::known_account_id();
  return own && group_members::is_group_owner(*own, group_id);
}

}  // namespace tavik::groups_api
