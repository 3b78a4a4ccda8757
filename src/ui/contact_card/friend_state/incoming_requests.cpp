#include "src/ui/contact_card/friend_state/incoming_requests.h"

#include <google/protobuf/util/message_differencer.h>

#include "client_store/typed_access.h"

namespace tavik::friend_state {

bool operator==(const PendingFriendRequest& a, const PendingFriendRequest& b) {
  return google::protobuf::util::MessageDifferencer::Equals(a, b);
}

std::vector<PendingFriendRequest> load_pending_friend_requests() {
  auto stored = app_client_store::get_value<PendingFriendRequestsList>(kIncomingRequestListKey);
  if (!stored) return {};
  return {stored->entries().begin(), stored->entries().end()};
}

bool is_handled_friend_request(std::string_view name) {
  const auto& handled = HANDLED_FRIEND_REQUESTS.read();
  return handled.find(std::string(name)) != handled.end();
}

}  // namespace tavik::friend_state
