/*
 * Runs a friend action from the request to its visible results. The post comes first, and a
 * failure ends the task with a log line and the user's text before any local state is touched.
 * After a success the friend sets change, the notification is shown, and the state push and
 * rehydrate are asked for last. Each neighbouring service is optional and is skipped when it is
 * not installed.
 */
#include "src/ui/chat_messages_api/friendship/friendship_action_task.h"

#include <fmt/format.h>

#include <utility>

#include "src/ui/chat_messages_api/friendship/friendship_action.h"
#include "src/ui/chat_messages_api/friendship/friendship_services.h"
#include "veltra/logging.h"

namespace tavik::api {

veltra::Task<std::expected<void, std::string>> friendship_action_task(std::string other_account,
                                                                      std::string action,
                                                                      std::optional<std::string> note) {
  // The account and action are copied into the call because both are needed again after the await,
  // for the log and the local update; the note is not, so it is moved.
  auto posted = co_await post_friendship_action(other_account, action, std::move(note), {});
  if (!posted) {
    const ApiError& error = posted.error();
    veltra::log::logger("api")->warn("friendship/{} POST failed for {}: {}", action, other_account,
                                     friend_error_log_text(error));
    co_return std::unexpected(friend_error_text(error));
  }

  const FriendshipServices& services = friendship_services();
  const std::string name =
      services.account_display_name ? services.account_display_name(other_account) : std::string();
  std::string text;
  // Only the exact text "cancel" takes this branch and everything else is handled as a removal, so
  // callers must pass one of the two documented actions.
  if (action == "cancel") {
    if (services.remove_pending_friend_request) services.remove_pending_friend_request(other_account);
    text = fmt::format("Cancelled the friend request you sent to {}.", name);
  } else {
    if (services.mark_friend_deleted) services.mark_friend_deleted(other_account);
    text = fmt::format("Removed {} from your friends list.", name);
  }
  if (services.show_desktop_notification) {
    std::optional<std::string> avatar =
        services.cached_avatar_url ? services.cached_avatar_url(other_account) : std::nullopt;
    services.show_desktop_notification(text, name, std::move(avatar));
  }
  if (services.schedule_user_state_push) services.schedule_user_state_push();
  if (services.request_friendship_rehydrate) services.request_friendship_rehydrate();
  co_return std::expected<void, std::string>();
}

}  // namespace tavik::api
