/*
 * Applies friend frames from the realtime channel to the friend sets, the incoming request lists,
 * the tags and the profile cache. A friendship event changes the lists and yields its sentence in
 * one step, and only then is it decided whether a desktop notification shows it. A friend request
 * seeds the profile cache whatever its direction; a sent one then only joins the pending set,
 * while a received one passes the sender sets, the request list, the notification and the tags in
 * that order.
 */
#include <optional>
#include <string>

#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/call_runtime/frame_arms.h"
#include "src/ui/call_runtime/realtime_log.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/contact_card/friend_state/friend_tags.h"
#include "src/ui/contact_card/friend_state/incoming_requests.h"
#include "src/ui/state/home_notifications/desktop_notification.h"
#include "src/ui/state/message_texts/genesis_method_label.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "veltra/logging.h"

namespace tavik::call_runtime::detail {

namespace {

constexpr std::string_view kAccountNamePrefix = "app-account-";

// A request from a sender without a user name is listed under the sender's
// id, while the friendship frame names that sender "app-account-" + id: the
// record goes under either name.
void forget_incoming_request(const std::string& display_name, const std::string& other_id) {
  friend_state::remove_incoming_friend_requests(display_name);
  if (!other_id.empty()) {
    friend_state::remove_incoming_friend_requests(other_id);
    friend_state::remove_incoming_friend_request(other_id);
  }
}

// `key` is the name the request lists are kept under (the user name), `name`
// the one the text shows.
std::optional<std::string> friendship_text(const wire::FriendshipEvent& event, const std::string& key,
                                           const std::string& name) {
  // Changes the lists as well as choosing the sentence, so the caller has to run it even for an
  // event whose text it will not show.
  const std::string& action = event.action();
  const std::string& id = event.other_id();
  if (action == "accept" || action == "accepted") {
    friend_state::remove_pending_friend_request(id);
    friend_state::mark_friend_accepted(id);
    forget_incoming_request(key, id);
    return name + " accepted your friend request.";
  }
  if (action == "decline" || action == "declined") {
    friend_state::remove_pending_friend_request(id);
    forget_incoming_request(key, id);
    return name + " declined your friend request.";
  }
  if (action == "cancel" || action == "cancelled") {
    forget_incoming_request(key, id);
    friend_state::remove_pending_friend_request(id);
    return name + " cancelled their friend request.";
  }
  // Only the deleted mark is set; a request still listed under this id is not touched here.
  if (action == "delete" || action == "removed") {
    friend_state::mark_friend_deleted(id);
    return name + " removed you from their friends list.";
  }
  if (action == "block" || action == "blocked" || action == "blocked_outgoing" ||
      action == "blocked_incoming") {
    return name + " has blocked you.";
  }
  if (action == "unblock" || action == "unblocked") return name + " has unblocked you.";
  // An unknown action changes no list, and the empty result keeps the caller from notifying.
  veltra::log::logger("app::ui::app::friend_graph")
      ->warn("unknown friendship_event action action={}", action);
  return std::nullopt;
}

// A cached profile that is deleted or has a blank name counts as none, so a request may put a
// fresh one in its place.
bool has_usable_profile(std::string_view account_id) {
  const auto cached = api::cached_profile(account_id);
  return cached && !cached->is_deleted() && !models::trim_white_space(cached->display_name()).empty();
}

// Needs the id and both names, blank ones counting as missing. A usable profile already cached
// wins over what the request says.
void seed_profile_cache(const wire::FriendRequest& request) {
  const auto id = models::trim_white_space(request.sender_id());
  const auto username = models::trim_white_space(request.sender_username());
  const auto display_name = models::trim_white_space(request.sender_display_name());
  if (id.empty() || username.empty() || display_name.empty() || has_usable_profile(id)) return;
  store::CachedContact contact;
  contact.set_tavikaccountid(std::string(id));
  contact.set_username(std::string(username));
  contact.set_display_name(std::string(display_name));
  contact.set_cached_at_ms(models::now_unix_ms());
  // The same contact goes under both names. A name that gives an empty key is passed over without
  // stopping the other.
  if (auto key = api::profile_name_key(username); !key.empty()) {
    app_client_store::set_value(std::string(api::kProfileCacheByUsernamePrefix) + key, contact);
  }
  if (auto key = api::profile_name_key(display_name); !key.empty()) {
    app_client_store::set_value(std::string(api::kProfileCacheByDisplayNamePrefix) + key, contact);
  }
  // Raised after both writes, so that a reader woken by the new version finds the contact already
  // stored.
  api::PROFILE_CACHE_VERSION.update([](std::uint64_t n) { return n + 1; });
}

// Records the sender in the friend sets; false when the sender was already
// an open incoming request (nothing more to do).
bool note_incoming_sender(const std::string& sender_id) {
  // The sets are kept by id, so a sender without one skips them; true still lets the caller list
  // the request under the user name.
  if (sender_id.empty()) return true;
  // Looking with peek first avoids a write, and the notice it sends to readers, when there is
  // nothing to erase.
  if (friend_state::DELETED_FRIENDS.peek().contains(sender_id)) {
    friend_state::DELETED_FRIENDS.with_mut([&](auto& ids) { ids.erase(sender_id); });
  }
  // Requests that crossed: the sender's own request replaces the one pending towards them, so the
  // same id does not stay open in both directions.
  if (friend_state::PENDING_FRIEND_REQUESTS.peek().contains(sender_id)) {
    friend_state::remove_pending_friend_request(sender_id);
  }
  return friend_state::add_incoming_friend_request(sender_id);
}

}  // namespace

// An event with an id but no user name goes by the built name, as "app-account-42" for id 42. With
// neither, the event is dropped before any list changes.
void apply_friendship_event(const wire::FriendshipEvent& event) {
  std::string name = event.other_username();
  if (name.empty() && !event.other_id().empty()) name = std::string(kAccountNamePrefix) + event.other_id();
  if (name.empty()) return;
  // The person's name where the cache knows it; the user name otherwise.
  const std::string shown = api::display_name_for_name(name);
  const auto text = friendship_text(event, name, shown);
  // Checked after the lists were updated: an event this account started itself still takes effect,
  // but raises no notification.
  if (!text || event.self_initiated()) return;
  home_notifications::show_desktop_notification(
      *text, shown, event.other_id().empty() ? std::nullopt : std::optional(event.other_id()));
}

void apply_friend_request(const wire::FriendRequest& request) {
  seed_profile_cache(request);
  if (request.direction() == "sent") {
    realtime_log()->info("[friend_request] WT frame received (sent direction): recipient_tavikaccountid={}",
                         request.recipient_id());
    friend_state::add_pending_friend_request(request.recipient_id());
    return;
  }
  realtime_log()->info(
      "[friend_request] WT frame received: sender_username={} sender_phone={} discovery_source={}",
      request.sender_username(), request.sender_phone(), request.discovery_source());
  const std::string& sender_id = request.sender_id();
  // The request list and the handled set both go by this key: the user name, or the id when there
  // is none.
  const std::string key = request.sender_username().empty() ? sender_id : request.sender_username();
  // A new request takes back the handled mark an earlier one left. This stands before the early
  // return below, so it happens for a repeated request too.
  if (!key.empty() && friend_state::HANDLED_FRIEND_REQUESTS.peek().contains(key)) {
    friend_state::HANDLED_FRIEND_REQUESTS.with_mut([&](auto& names) { names.erase(key); });
  }
  // A repeat from a sender whose request is still open ends here: no second entry, no second
  // notification, and its tags are not taken.
  if (!note_incoming_sender(sender_id)) return;
  if (friend_state::append_incoming_friend_request(key, request.discovery_source())) {
    realtime_log()->info("[friend_request] INCOMING_FRIEND_REQUESTS appended display_name={} total={}", key,
                         friend_state::INCOMING_REQUEST_LIST.peek().size());
    // The request's text names the sender by the key its list keeps.
    home_notifications::show_desktop_notification(
        key + " has sent you a friend request, found you " +
            message_texts::dm_genesis_method_label(request.discovery_source()) + ".",
        key, sender_id.empty() ? std::nullopt : std::optional(sender_id));
  }
  // A request without tags leaves the stored ones alone, unlike a tags change, where an empty list
  // clears them. This runs even when the list above took no new entry.
  if (!request.tags().empty() && !sender_id.empty()) {
    friend_state::set_friend_tags(sender_id, {request.tags().begin(), request.tags().end()});
    (*user_state_sync::RECENT_FRIEND_TAG_EDITS)[sender_id] = models::now_unix_ms();
  }
}

// The frame carries the whole set, not a difference: "b" arriving over a stored "a" leaves only
// "b". An empty set erases the entry, so this function leaves no friend with an empty one.
void apply_friend_tags_changed(const wire::FriendshipTagsChanged& change) {
  const std::string id(models::trim_white_space(change.other_id()));
  if (id.empty()) return;
  friend_state::FRIEND_TAGS.with_mut([&](friend_state::FriendTags& tags) {
    if (change.tags().empty()) {
      tags.erase(id);
    } else {
      tags[id] = {change.tags().begin(), change.tags().end()};
    }
  });
}

}  // namespace tavik::call_runtime::detail
