#pragma once
// Whether a member holds a power in a group. Powers are named by their label
// ("Manage channels"). An owner holds every power; other members' powers are
// not learnt yet, so their checks answer false: a guarded write is refused
// rather than allowed on a guess. Main thread only.

#include <string_view>

namespace tavik::groups_api {

inline constexpr std::string_view kManageChannelsPower = "Manage channels";

// False while a Law Enforcement inspection is selected; true for the group's
// owner; otherwise false.
bool member_has_power_in_group(std::string_view account_id, std::string_view group_id,
                               std::string_view power);

// The same for the signed-in account; false when none is signed in.
bool self_has_power(std::string_view group_id, std::string_view power);

// Whether the signed-in account owns the group; unlike the power checks it
// does not look at an inspection.
bool self_is_group_owner(std::string_view group_id);

}  // namespace tavik::groups_api
