/*
 * Answers whether an id is in one of two stored sets, edits the user's own blocked set, and sends
 * the block or unblock request. The edit and the request are separate steps: add_blocked_user and
 * remove_blocked_user do not post the action, and send_block_action edits neither set itself, so a
 * caller that needs both must do both.
 */
#include "src/ui/contact_card/friend_state/blocked_users.h"

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/friendship/friendship_action.h"
#include "veltra/logging.h"

namespace tavik::friend_state {

namespace {

bool holds(const std::set<std::string>& ids, std::optional<std::string_view> account_id) {
  if (!account_id) return false;
  // Ids are trimmed here as they are when added, so " 42 " matches a stored "42".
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

void add_blocked_user(std::string_view account_id) {
  const std::string id(models::trim_white_space(account_id));
  if (id.empty()) return;
  BLOCKED_USERS.with_mut([&](std::set<std::string>& ids) { ids.insert(id); });
  schedule_friend_state_push();
}

void remove_blocked_user(std::string_view account_id) {
  const std::string id(models::trim_white_space(account_id));
  if (id.empty()) return;
  BLOCKED_USERS.with_mut([&](std::set<std::string>& ids) { ids.erase(id); });
  // Scheduled even when the id was not in the set, as the result of the erase is not looked at.
  schedule_friend_state_push();
}

void save_blocked_users() { store_id_set(kBlockedUsersKey, BLOCKED_USERS.peek()); }

veltra::Task<bool> send_block_action(std::string chat_id, std::string peer, std::string action) {
  auto sent = co_await api::post_friendship_action(peer, action, std::nullopt, {});
  if (sent) co_return true;
  // The chat id serves this log line alone; the request above carries the peer and the action
  // without it.
  veltra::log::logger("friends")->warn("#friendship/{} POST failed for {} in {}: {}", action, peer, chat_id,
                                       api::friend_error_text(sent.error()));
  co_return false;
}

}  // namespace tavik::friend_state
