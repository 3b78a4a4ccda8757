#pragma once
// The open incoming friend requests: INCOMING_REQUEST_LIST (display records,
// in the order they were added, stored under
// "app.chat.incoming_friend_requests" and pushed with the user state) and
// the set of requests the user already handled. The realtime handler changes
// the list through the writers below, the user-state pull merges into it and
// saves it. This list is not the friend-state set of incoming requests (account
// ids); the realtime handler keeps both. Main thread only.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client_store/stored_signal.h"
#include "src/ui/contact_card/friend_state/id_sets.h"
#include "src/ui/contact_card/friend_state/proto/incoming_requests.pb.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::friend_state {

bool operator==(const PendingFriendRequest& a, const PendingFriendRequest& b);

inline constexpr std::string_view kIncomingRequestListKey = "app.chat.incoming_friend_requests";
inline constexpr std::string_view kHandledFriendRequestsKey = "app.contacts.handled_friend_requests";

// The stored list; absent or undecodable reads as empty.
std::vector<PendingFriendRequest> load_pending_friend_requests();

inline veltra::GlobalSignal<std::vector<PendingFriendRequest>> INCOMING_REQUEST_LIST{
    load_pending_friend_requests};

// Writes the whole list under the key, entries in their order (an empty list
// as an empty value, not as a removal). Each writer changes
// INCOMING_REQUEST_LIST first and then saves its new contents.
void save_incoming_request_list(const std::vector<PendingFriendRequest>& entries);

// The display text of how a requester found the user, by the request's
// discovery source: "username", "phone number", "Nearby", "profile link",
// "group" for any "group:..." source, else "your profile".
std::string_view friend_request_source_label(std::string_view discovery_source);

// A friend request arrived from `name` (compared exactly): appends {name,
// the source label, 0 mutual friends, "now", "24 hr"} and saves. False, with
// nothing changed, for an empty name or one already in the list.
bool append_incoming_friend_request(std::string_view name, std::string_view discovery_source);

// The request of `name` was accepted, declined or cancelled: removes every
// entry with that name and saves. False, with nothing saved, when there was
// none.
bool remove_incoming_friend_requests(std::string_view name);

// Request names (the same text as PendingFriendRequest.name) the user has
// answered; absent or undecodable reads as empty.
inline app_client_store::StoredSignal<std::set<std::string>> HANDLED_FRIEND_REQUESTS{
    load_ids<&kHandledFriendRequestsKey>, store_ids<&kHandledFriendRequestsKey>};

// Compared exactly. Reads HANDLED_FRIEND_REQUESTS (subscribes).
bool is_handled_friend_request(std::string_view name);

// Enters the name exactly as given (not trimmed; an empty name too), saves
// the set and schedules the user-state push.
void mark_friend_request_handled(std::string_view name);

// Writes the whole set under its key again; schedules no push.
void save_handled_friend_requests();

}  // namespace tavik::friend_state
