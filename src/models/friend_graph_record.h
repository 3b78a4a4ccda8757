#pragma once
// An account's friend graph as the chat API reports it: the user's own
// (GET /v1/me/friend-graph) and an inspected account's
// (GET /v1/le/inspect/friends) are the same record. Its decoder is
// friends_api::parse_friend_graph.

#include <optional>
#include <string>
#include <vector>

namespace tavik::models {

struct FriendEntry {
  std::optional<std::string> tavikaccountid;
  std::optional<std::string> username;
  std::optional<std::string> phone;
  std::vector<std::string> tags;
  std::optional<std::string> discovery_source;
  std::optional<std::string> initiator;
  bool operator==(const FriendEntry&) const = default;
};

// Every list is empty when its key is absent.
struct FriendGraph {
  std::vector<std::string> sent, received, accepted, declined, cancelled, removed, blocked, blocked_by;
  std::vector<FriendEntry> sent_rich, received_rich, accepted_rich, removed_rich, blocked_rich;
  bool operator==(const FriendGraph&) const = default;
};

}  // namespace tavik::models
