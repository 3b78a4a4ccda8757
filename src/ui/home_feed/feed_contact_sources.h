#pragma once
// The feed's one side effect: every open incoming friend request that the
// user has not handled records "friend_request" as how its sender was found,
// so that a contact card opened from the feed can say so. Run as an effect,
// never during a render. Main thread only.

#include <cstddef>

namespace tavik::home_feed {

inline constexpr std::string_view kFriendRequestSource = "friend_request";

// Reads INCOMING_REQUEST_LIST and the handled set (both subscribe), records
// the route of each request not handled whose sender has none yet (each
// record schedules the user-state push). Returns how many records were
// added.
std::size_t record_feed_contact_sources();

}  // namespace tavik::home_feed
