#pragma once
// What the friendship actions need of their neighbours that live elsewhere:
// the profile cache, the friend graph's names and friend-state sets, the
// desktop notification, the user-state push and the friend graph's re-pull.
// Their owners install them at start-up; each one missing is a no-op (a
// missing name reads as empty).
// Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::api {

struct FriendshipServices {
  // The account id of the key's cached profile, when the cache knows one.
  std::function<std::optional<std::string>(std::string_view key)> profile_label_for;
  // The friend graph's name of the account, else its cached profile's.
  std::function<std::string(std::string_view account_id)> account_display_name;
  std::function<std::optional<std::string>(std::string_view account_id)> cached_avatar_url;
  // Leaves the pending friend requests (saved, user-state push scheduled).
  std::function<void(std::string_view account_id)> remove_pending_friend_request;
  // Leaves the accepted friends and enters the deleted friends (both saved).
  std::function<void(std::string_view account_id)> mark_friend_deleted;
  // Records a Home-feed event and posts an OS notification.
  std::function<void(std::string_view text, std::string_view display_name,
                     std::optional<std::string> avatar_url)>
      show_desktop_notification;
  std::function<void()> schedule_user_state_push;
  // Asks for a fresh friend graph once the user state was first pulled.
  std::function<void()> request_friendship_rehydrate;
};

void install_friendship_services(FriendshipServices services);
const FriendshipServices& friendship_services();

namespace testing {
void reset_friendship_services();
}  // namespace testing

}  // namespace tavik::api
