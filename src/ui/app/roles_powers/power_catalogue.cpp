/*
 * Copies a fixed table of labels into a new vector.
 */
#include "src/ui/app/roles_powers/power_catalogue.h"

#include <array>

namespace tavik::roles_powers {

namespace {

// The size is explicit: a fifteenth label would not compile, but a removed one would leave an
// empty label at the end.
constexpr std::array<std::string_view, 14> kLabels{
    kGroupOwnerPower, "Kick members",       "Ban members",        "Mute members",   "Delete messages",
    "Pin messages",   kManageChannelsPower, "Manage roles",       "Edit role",      kNameColorPower,
    "Manage powers",  "Edit group info",    "Edit welcome lobby", "Invite members",
};

}  // namespace

std::vector<std::string> power_catalogue() { return {kLabels.begin(), kLabels.end()}; }

}  // namespace tavik::roles_powers
