#pragma once
// The user's friends, the friend requests the user sent and the former
// friends: local mirrors of the server's friend graph, one stored set of
// account ids each, cleared with the account. Ids are trimmed first; an id
// that is blank after trimming changes nothing and tests false. Every writer
// saves what it changed and then schedules the user-state push. Main thread
// only.

#include <set>
#include <string>
#include <string_view>

#include "client_store/stored_signal.h"
#include "src/ui/contact_card/friend_state/id_sets.h"

namespace tavik::friend_state {

inline constexpr std::string_view kAcceptedFriendsKey = "app.contacts.accepted_friends.by_tavikaccountid";
inline constexpr std::string_view kPendingFriendRequestsKey =
    "app.contacts.pending_friend_requests.by_tavikaccountid";
inline constexpr std::string_view kDeletedFriendsKey = "app.contacts.deleted_friends.by_tavikaccountid";
inline constexpr std::string_view kIncomingFriendRequestsKey =
    "app.contacts.incoming_friend_requests.by_tavikaccountid";

inline app_client_store::StoredSignal<std::set<std::string>> ACCEPTED_FRIENDS{
    load_ids<&kAcceptedFriendsKey>, store_ids<&kAcceptedFriendsKey>};
// Requests the user sent that are still open.
inline app_client_store::StoredSignal<std::set<std::string>> PENDING_FRIEND_REQUESTS{
    load_ids<&kPendingFriendRequestsKey>, store_ids<&kPendingFriendRequestsKey>};
// Former friends, removed by either side.
inline app_client_store::StoredSignal<std::set<std::string>> DELETED_FRIENDS{load_ids<&kDeletedFriendsKey>,
                                                                             store_ids<&kDeletedFriendsKey>};

// Accounts whose request to the user is still open (the realtime handler
// keeps it beside the display records of incoming_requests.h).
inline app_client_store::StoredSignal<std::set<std::string>> INCOMING_FRIEND_REQUESTS{
    load_ids<&kIncomingFriendRequestsKey>, store_ids<&kIncomingFriendRequestsKey>};

bool is_deleted_friend(std::string_view account_id);

// Enters the friends and leaves the former friends.
void mark_friend_accepted(std::string_view account_id);
// Leaves the friends and enters the former friends.
void mark_friend_deleted(std::string_view account_id);
void add_pending_friend_request(std::string_view account_id);
void remove_pending_friend_request(std::string_view account_id);
// False, with nothing saved, when the id is blank or already there.
bool add_incoming_friend_request(std::string_view account_id);
void remove_incoming_friend_request(std::string_view account_id);

// Write the whole set under its key again; they schedule no push.
void save_accepted_friends();
void save_deleted_friends();
void save_pending_friend_requests();
void save_incoming_friend_requests();

}  // namespace tavik::friend_state
