#include "src/ui/contact_card/friend_state/blocked_users.h"

#include "src/models/white_space.h"

namespace tavik::friend_state {

bool is_blocked_user(std::optional<std::string_view> account_id) {
  if (!account_id) return false;
  const std::string id(models::trim_white_space(*account_id));
  if (id.empty()) return false;
  const auto& blocked = BLOCKED_USERS.read();
  return blocked.find(id) != blocked.end();
}

}  // namespace tavik::friend_state
