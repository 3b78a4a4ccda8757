#pragma once
// The powers a group member can hold, in the order the Powers tab lists them.
// Inside the client a power is named by its label; the server names it by
// its key, which only the permission requests and replies carry. "Group
// owner" stands for the owner role, which holds every power; it has no key.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::roles_powers {

inline constexpr std::string_view kGroupOwnerPower = "Group owner";
inline constexpr std::string_view kManageChannelsPower = "Manage channels";
inline constexpr std::string_view kNameColorPower = "Name color";

// The 14 labels, "Group owner" first; a fresh list on every call.
std::vector<std::string> power_catalogue();

// The explanatory text of a label; empty for anything else (a key included).
std::string power_description(std::string_view label);

// The server key of a label ("Edit role" -> "grant_roles"); none for "Group
// owner" and for any text that is not a label. Exact match.
std::optional<std::string> power_key_for_label(std::string_view label);

// The label of a server key; "manage_channel_access" also reads as "Manage
// channels". None for an unknown key. Exact match.
std::optional<std::string> power_label_for_key(std::string_view key);

}  // namespace tavik::roles_powers
