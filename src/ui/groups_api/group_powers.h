#pragma once
// Whether a member holds a power in a group. Powers are named by their label
// ("Manage channels"); an owner holds every power, another member those
// MEMBER_POWERS lists for them. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "src/ui/state/roles_powers/power_catalogue.h"

namespace tavik::groups_api {

using roles_powers::kManageChannelsPower;
using roles_powers::kNameColorPower;

// Every label of the catalogue for an owner; else the member's listed
// powers (empty when none).
std::vector<std::string> member_powers_in_group(std::string_view account_id, std::string_view group_id);

// False while a Law Enforcement inspection is selected; true for the group's
// owner; otherwise whether the member's powers list the label exactly.
bool member_has_power_in_group(std::string_view account_id, std::string_view group_id,
                               std::string_view power);

// The same for the signed-in account; false when none is signed in.
bool self_has_power(std::string_view group_id, std::string_view power);

// Whether the signed-in account owns the group; unlike the power checks it
// does not look at an inspection.
bool self_is_group_owner(std::string_view group_id);

// The signed-in member may set name colours in the group.
bool can_set_name_color(std::string_view group_id);

}  // namespace tavik::groups_api
