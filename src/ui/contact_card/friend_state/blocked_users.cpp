#include "src/ui/contact_card/friend_state/blocked_users.h"

#include "src/models/white_space.h"
#include "src/ui/app/toast/toast.h"
#include "src/ui/chat_messages_api/friendship/friendship_action.h"
#include "src/ui/chat_messages_api/friendship/friendship_services.h"
#include "veltra/logging.h"

namespace tavik::friend_state {

namespace {

bool holds(const std::set<std::string>& ids, std::optional<std::string_view> account_id) {
  if (!account_id) return false;
  const std::string id(models::trim_white_space(*account_id));
  return !id.empty() && ids.find(id) != ids.end();
}

void schedule_push() {
  if (const auto& push = api::friendship_services().schedule_user_state_push) push();
}

}  // namespace

bool is_blocked_user(std::optional<std::string_view> account_id) {
  return holds(BLOCKED_USERS.read(), account_id);
}

bool is_blocking_me(std::optional<std::string_view> account_id) {
  return holds(INCOMING_BLOCKS.read(), account_id);
}

void remove_blocked_user(std::string_view account_id) {
  const std::string id(models::trim_white_space(account_id));
  if (id.empty()) return;
  BLOCKED_USERS.with_mut([&](std::set<std::string>& ids) { ids.erase(id); });
  schedule_push();
}

veltra::Task<bool> send_block_action(std::string chat_id, std::string peer, std::string action) {
  auto sent = co_await api::post_friendship_action(peer, action, std::nullopt, {});
  if (sent) co_return true;
  veltra::log::logger("friends")->warn("#friendship/{} POST failed for {} in {}: {}", action, peer, chat_id,
                                       api::friend_error_text(sent.error()));
  co_return false;
}

veltra::Task<void> block_user_from_group(std::string chat_id, std::string peer) {
  std::string id(models::trim_white_space(peer));
  if (id.empty()) co_return;
  if (!co_await send_block_action(std::move(chat_id), id, "block")) {
    toast::show_toast("Couldn't block user \u2014 try again");
    co_return;
  }
  BLOCKED_USERS.with_mut([&](std::set<std::string>& ids) { ids.insert(id); });
  schedule_push();
  toast::show_toast("User blocked");
}

}  // namespace tavik::friend_state
