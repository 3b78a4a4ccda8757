#include "src/ui/groups_api/group_powers.h"

#include "src/ui/app/le_mode/le_mode.h"

namespace tavik::groups_api {

bool member_has_power_in_group(std::string_view /*account_id*/, std::string_view /*group_id*/,
                               std::string_view /*power*/) {
  if (le_mode::is_le_inspecting()) return false;
  // No member's powers are known yet.
  return false;
}

}  // namespace tavik::groups_api
