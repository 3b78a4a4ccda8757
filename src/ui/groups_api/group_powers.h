#pragma once
// Whether a member holds a power in a group. Powers are named by their label
// ("Manage channels"). This client does not learn members' powers yet, so
// every check answers false until it does: a guarded write is refused rather
// than allowed on a guess. Main thread only.

#include <string_view>

namespace tavik::groups_api {

inline constexpr std::string_view kManageChannelsPower = "Manage channels";

// False while a Law Enforcement inspection is selected, and for now always.
bool member_has_power_in_group(std::string_view account_id, std::string_view group_id,
                               std::string_view power);

}  // namespace tavik::groups_api
