/*
 * Keeps one process-wide set of callbacks, which an install overwrites in place, so references
 * handed out earlier see the new functions.
 */
#include "src/ui/chat_messages_api/friendship/friendship_services.h"

#include <utility>
#include "veltra/hook_registry.h"

namespace tavik::api {

namespace {

FriendshipServices& slot() {
  static FriendshipServices services;
  return services;
}

}  // namespace

// Replaces the whole set: a field left unset here also clears the function an earlier install
// gave.
void install_friendship_services(FriendshipServices services) { slot() = std::move(services); }

const FriendshipServices& friendship_services() { return slot(); }

VELTRA_REGISTER_HOOKS(FriendshipServices, &slot(), profile_label_for, account_display_name, cached_avatar_url,
                      remove_pending_friend_request, mark_friend_deleted, show_desktop_notification,
                      schedule_user_state_push, request_friendship_rehydrate);

namespace testing {
void reset_friendship_services() { slot() = FriendshipServices{}; }
}  // namespace testing

}  // namespace tavik::api
