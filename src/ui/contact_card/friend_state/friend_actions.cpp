/*
 * Runs the friend actions as coroutines that wait for the service's answer before they change any
 * local set, so a refused action leaves the sets as they were. The coroutines that take an account
 * id trim it first, because the sets are keyed by the bare id. Blocking has two entry points that
 * share one helper and differ in how they tell the user about a failure.
 */
#include "src/ui/contact_card/friend_state/friend_actions.h"

#include <fmt/format.h>

#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/account/profile_lookups.h"
#include "src/ui/chat_messages_api/friendship/friend_request.h"
#include "src/ui/chat_messages_api/friendship/friendship_action.h"
#include "src/ui/chat_messages_api/friendship/friendship_action_task.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/contact_card/friend_state/friend_tags.h"
#include "src/ui/contact_card/friend_state/incoming_requests.h"
#include "src/ui/state/economy/economy_refresh.h"
#include "src/ui/state/home_notifications/desktop_notification.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/member_names/account_display_name.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"

namespace tavik::friend_state {

namespace {

auto log() { return veltra::log::logger("friends"); }

// Leaves the set without a push; the set is saved only when the id was there.
void forget(const app_client_store::StoredSignal<std::set<std::string>>& set, const std::string& id) {
  if (set.peek().contains(id)) set.with_mut([&](std::set<std::string>& ids) { ids.erase(id); });
}

void record_home_line(const std::string& text, const std::string& name, const std::string& id) {
  home_notifications::show_desktop_notification(text, name, id.empty() ? std::nullopt : std::optional(id));
}

// Hands back the inner task instead of being a coroutine itself. The id comes by reference, so
// callers keep it in their own frame and await the result at once.
veltra::Task<std::expected<void, api::ApiError>> post_action(const std::string& id, const char* action) {
  return api::post_friendship_action(id, action, std::nullopt, {});
}

// The "block" action for a trimmed, non-blank id; the id enters
// BLOCKED_USERS once the service agreed, and a refusal is logged.
veltra::Task<std::expected<void, api::ApiError>> block_account(std::string id) {
  auto blocked = co_await post_action(id, "block");
  if (blocked) {
    add_blocked_user(id);
  } else {
    log()->warn("friendship/block POST failed for {}: {}", id, api::friend_error_log_text(blocked.error()));
  }
  co_return blocked;
}

}  // namespace

void toast_friend_action_error() {
  // read() subscribes the calling effect, so clearing the text below can run it again; the empty
  // check ends that second run without another toast.
  const std::string& text = FRIEND_ACTION_ERROR.read();
  if (text.empty()) return;
  // Shown before the clear, since text may refer to the signal's own string.
  toast::show_toast(text);
  FRIEND_ACTION_ERROR.set(std::string());
}

// Works with an id, a handle or both. When no id can be found the request still goes out with the
// handle alone, and the steps that need an id are skipped.
veltra::Task<void> send_friend_request(FriendRequestInput input) {
  // An absent id becomes an empty string, so absent and blank are handled alike from here on.
  std::string id(input.account_id ? models::trim_white_space(*input.account_id) : std::string_view());
  if (id.empty() && !models::trim_white_space(input.handle).empty()) {
    if (auto account = co_await api::fetch_account_by_slug(input.handle))
      id = std::string(models::trim_white_space(account->tavikaccountid()));
  }
  auto sent =
      co_await api::post_friend_request({.recipient_id = id.empty() ? std::nullopt : std::optional(id),
                                         .recipient_handle = input.handle,
                                         .source = input.source,
                                         .tags = input.tags});
  if (!sent) {
    log()->warn("friend-request POST failed for handle={}: {}", input.handle,
                api::friend_error_log_text(sent.error()));
    FRIEND_ACTION_ERROR.set(api::friend_error_text(sent.error()));
    co_return;
  }
  // The sets and tags are keyed by id, so without one they stay untouched, while the Home line,
  // the push and the economy refresh still follow.
  if (!id.empty()) {
    add_pending_friend_request(id);
    forget(INCOMING_FRIEND_REQUESTS, id);
    // Choosing no tags leaves the tags already stored for this id alone.
    if (!input.tags.empty()) set_friend_tags(id, input.tags);
  }
  const std::string name = id.empty() ? input.handle : member_names::account_display_name(id);
  const std::string title = fmt::format("Sent friend request to {}.", name);
  // A view into input, which the coroutine's frame keeps alive. A label of " the Home feed " ends
  // the note with "from the Home feed"; one of only spaces drops the "from" part.
  const std::string_view context = models::trim_white_space(input.context_label);
  const std::string note = context.empty()
                               ? std::string("they tapped into your contact card")
                               : fmt::format("they tapped into your contact card from {}", context);
  // The feed gets title and note joined by a line break, while the desktop notice gets them as
  // separate fields.
  home_notifications::show_desktop_notification(title + "\n" + note, name,
                                                id.empty() ? std::nullopt : std::optional(id),
                                                home_notifications::DesktopNotice{title, note});
  schedule_friend_state_push();
  economy::refresh_economy_state();
}

veltra::Task<void> accept_friend_request_task(std::string account_id, std::string handle,
                                              std::vector<std::string> tags) {
  const std::string id(models::trim_white_space(account_id));
  // A blank id ends the task quietly: no request, no log line and no error text.
  if (id.empty()) co_return;
  auto accepted = co_await post_action(id, "accept");
  if (!accepted) {
    log()->warn("friendship accept POST failed for handle={}: {}", handle,
                api::friend_error_log_text(accepted.error()));
    FRIEND_ACTION_ERROR.set(api::friend_error_text(accepted.error()));
    co_return;
  }
  set_friend_tags(id, std::move(tags));
  mark_friend_request_handled(account_id);
  mark_friend_accepted(id);
  forget(INCOMING_FRIEND_REQUESTS, id);
  // Both sides may have asked each other, so the id is taken out of the sent requests as well as
  // the received ones.
  forget(PENDING_FRIEND_REQUESTS, id);
  const std::string name = member_names::account_display_name(id);
  record_home_line(fmt::format("Accepted the friend request from {}.", name), name, id);
  schedule_friend_state_push();
  economy::refresh_economy_state();
}

veltra::Task<void> block_user_from_group(std::string account_id) {
  const std::string id(models::trim_white_space(account_id));
  if (id.empty()) co_return;
  auto blocked = co_await block_account(id);
  if (!blocked) {
    FRIEND_ACTION_ERROR.set(api::friend_error_text(blocked.error()));
    co_return;
  }
  economy::refresh_economy_state();
}

// The outcome goes directly to one toast. FRIEND_ACTION_ERROR is left alone, as setting it would
// make the host show a second toast for the same failure.
veltra::Task<void> block_user_with_toast(std::string account_id) {
  const std::string id(models::trim_white_space(account_id));
  if (id.empty()) co_return;
  auto blocked = co_await block_account(id);
  toast::show_toast(blocked ? "User blocked" : "Couldn't block user \u2014 try again");
}

veltra::Task<void> unblock_user_task(std::string account_id) {
  const std::string id(models::trim_white_space(account_id));
  if (id.empty()) co_return;
  auto unblocked = co_await post_action(id, "unblock");
  if (!unblocked)
    log()->warn("friendship/unblock POST failed for {}: {}", id,
                api::friend_error_log_text(unblocked.error()));
}

void spawn_friendship_removal(std::string action, std::string account_id) {
  // The lambda captures nothing and takes both strings by value, because parameters are kept in
  // the coroutine's frame. Captures would live in the lambda object, which is gone once this
  // statement ends while the task may still be suspended.
  identity::spawn_for_session([](std::string action, std::string id) -> veltra::Task<void> {
    auto removed = co_await api::friendship_action_task(std::move(id), action, std::nullopt);
    if (!removed) {
      // The action task has logged the failure.
      FRIEND_ACTION_ERROR.set(std::move(removed.error()));
      co_return;
    }
    economy::refresh_economy_state();
  }(std::move(action), std::move(account_id)));
}

}  // namespace tavik::friend_state
