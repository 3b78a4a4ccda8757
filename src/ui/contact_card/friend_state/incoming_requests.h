#pragma once
// The read side of the open incoming friend requests: INCOMING_REQUEST_LIST
// (display records, in the order they were added) and the set of requests
// the user already handled. The realtime handler and the user-state sync
// change them; here they are only read. Main thread only.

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

// Request names (the same text as PendingFriendRequest.name) the user has
// answered; absent or undecodable reads as empty.
inline app_client_store::StoredSignal<std::set<std::string>> HANDLED_FRIEND_REQUESTS{
    load_ids<&kHandledFriendRequestsKey>, store_ids<&kHandledFriendRequestsKey>};

// Compared exactly. Reads HANDLED_FRIEND_REQUESTS (subscribes).
bool is_handled_friend_request(std::string_view name);

}  // namespace tavik::friend_state
