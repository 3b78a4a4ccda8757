#pragma once
// The people search's latest answer as the chat view keeps it: the hits in
// the server's order. Two answers are equal when every hit encodes the same.

#include <vector>

#include "src/ui/friends_api/proto/user_search.pb.h"

namespace tavik::chat_view::home_menu {

struct UserSearchHits {
  std::vector<wire::UserSearchHit> items{};
  bool operator==(const UserSearchHits& other) const;
};

}  // namespace tavik::chat_view::home_menu
