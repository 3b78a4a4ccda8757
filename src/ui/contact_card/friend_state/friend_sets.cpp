/*
 * Applies friend and request changes to the stored id sets and schedules the user-state push after
 * them. Most writers go through write, which trims the id, drops a blank one, runs the change and
 * then schedules one push. The incoming requests check for the id first, so a repeated add or
 * remove there causes neither a save nor a push.
 */
#include "src/ui/contact_card/friend_state/friend_sets.h"

#include "src/models/white_space.h"

namespace tavik::friend_state {

namespace {

using IdSet = app_client_store::StoredSignal<std::set<std::string>>;

void insert(const IdSet& set, const std::string& id) {
  set.with_mut([&](std::set<std::string>& ids) { ids.insert(id); });
}

void erase(const IdSet& set, const std::string& id) {
  set.with_mut([&](std::set<std::string>& ids) { ids.erase(id); });
}

// Runs the change for a non-blank id, then schedules the push.
template <typename Change>
void write(std::string_view account_id, Change change) {
  // An owned copy, because the sets are keyed by std::string and the caller's view may carry
  // surrounding spaces.
  const std::string id(models::trim_white_space(account_id));
  if (id.empty()) return;
  change(id);
  schedule_friend_state_push();
}

}  // namespace

bool is_deleted_friend(std::string_view account_id) {
  const std::string id(models::trim_white_space(account_id));
  return !id.empty() && DELETED_FRIENDS.read().contains(id);
}

void mark_friend_accepted(std::string_view account_id) {
  // Both sets change inside one write, so the move schedules a single push, and only after the id
  // has left one set and entered the other.
  write(account_id, [](const std::string& id) {
    insert(ACCEPTED_FRIENDS, id);
    erase(DELETED_FRIENDS, id);
  });
}

void mark_friend_deleted(std::string_view account_id) {
  write(account_id, [](const std::string& id) {
    erase(ACCEPTED_FRIENDS, id);
    insert(DELETED_FRIENDS, id);
  });
}

void add_pending_friend_request(std::string_view account_id) {
  write(account_id, [](const std::string& id) { insert(PENDING_FRIEND_REQUESTS, id); });
}

void remove_pending_friend_request(std::string_view account_id) {
  write(account_id, [](const std::string& id) { erase(PENDING_FRIEND_REQUESTS, id); });
}

// Does not use write because it has to report whether the id was new. The membership test uses
// peek, so calling this subscribes nobody.
bool add_incoming_friend_request(std::string_view account_id) {
  const std::string id(models::trim_white_space(account_id));
  if (id.empty() || INCOMING_FRIEND_REQUESTS.peek().contains(id)) return false;
  insert(INCOMING_FRIEND_REQUESTS, id);
  schedule_friend_state_push();
  return true;
}

void remove_incoming_friend_request(std::string_view account_id) {
  const std::string id(models::trim_white_space(account_id));
  // Unlike remove_pending_friend_request, removing an id that is not there stops here, without a
  // save or a push.
  if (id.empty() || !INCOMING_FRIEND_REQUESTS.peek().contains(id)) return;
  write(id, [](const std::string& key) { erase(INCOMING_FRIEND_REQUESTS, key); });
}

// The savers take the value from the signal, not from the store, so whatever was put under the key
// behind the signal's back is overwritten.
void save_accepted_friends() { store_id_set(kAcceptedFriendsKey, ACCEPTED_FRIENDS.peek()); }
void save_deleted_friends() { store_id_set(kDeletedFriendsKey, DELETED_FRIENDS.peek()); }
void save_pending_friend_requests() {
  store_id_set(kPendingFriendRequestsKey, PENDING_FRIEND_REQUESTS.peek());
}
void save_incoming_friend_requests() {
  store_id_set(kIncomingFriendRequestsKey, INCOMING_FRIEND_REQUESTS.peek());
}

}  // namespace tavik::friend_state
