#include "src/ui/contact_card/friend_state/blocked_users.h"

#include "src/models/white_space.h"

namespace tavik::friend_state {

namespace {

bool holds(const std::set<std::string>& ids, std::optional<std::string_view> account_id) {
  if (!account_id) return false;
  const std::string id(models::trim_white_space(*account_id));
  return !id.empty() && ids.find(id) != ids.end();
}

}  // namespace

bool is_blocked_user(std::optional<std::string_view> account_id) {
  return holds(BLOCKED_USERS.read(), account_id);
}

bool is_blocking_me(std::optional<std::string_view> account_id) {
  return holds(INCOMING_BLOCKS.read(), account_id);
}

}  // namespace tavik::friend_state
