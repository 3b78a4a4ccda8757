/*
 * Walks the incoming friend requests and records how each sender was found, leaving out handled
 * requests and counting the calls that report a new record.
 */
#include "src/ui/home_feed/feed_contact_sources.h"

#include "src/ui/contact_card/friend_state/incoming_requests.h"
#include "src/ui/contacts/contact_sources/contact_sources.h"

namespace tavik::home_feed {

std::size_t record_feed_contact_sources() {
  std::size_t added = 0;
  for (const friend_state::PendingFriendRequest& request : friend_state::INCOMING_REQUEST_LIST.read()) {
    // Tested first, so a handled request never adds a record.
    if (friend_state::is_handled_friend_request(request.name())) continue;
    if (contacts::record_contact_source(request.name(), kFriendRequestSource)) ++added;
  }
  return added;
}

}  // namespace tavik::home_feed
