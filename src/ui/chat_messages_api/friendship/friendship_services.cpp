#include "src/ui/chat_messages_api/friendship/friendship_services.h"

#include <utility>

namespace tavik::api {

namespace {

FriendshipServices& slot() {
  static FriendshipServices services;
  return services;
}

}  // namespace

void install_friendship_services(FriendshipServices services) { slot() = std::move(services); }

const FriendshipServices& friendship_services() { return slot(); }

namespace testing {
void reset_friendship_services() { slot() = FriendshipServices{}; }
}  // namespace testing

}  // namespace tavik::api
