#pragma once
// The powers a group member can hold, in the order the Powers tab lists them.
// Inside the client a power is named by its label; "Group owner" stands for
// the owner role, which holds every power.

#include <string>
#include <string_view>
#include <vector>

namespace tavik::roles_powers {

inline constexpr std::string_view kGroupOwnerPower = "Group owner";
inline constexpr std::string_view kManageChannelsPower = "Manage channels";
inline constexpr std::string_view kNameColorPower = "Name color";

// The 14 labels, "Group owner" first; a fresh list on every call.
std::vector<std::string> power_catalogue();

}  // namespace tavik::roles_powers
