#pragma once
// The friend graph as the service reports it, refreshed after each
// user-state pull together with the friend tags, the contact sources and the
// latest Home events. The three signals below live in memory for the session
// only (sign-out empties them); the persisted friend state is the friend
// state's sets. Main thread only.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::friend_graph {

// The account ids of each relation of the last graph answer.
struct FriendGraphSets {
  std::set<std::string> sent, received, accepted, declined, cancelled, removed, blocked;
  bool operator==(const FriendGraphSets&) const = default;
};

inline veltra::GlobalSignal<FriendGraphSets> FRIEND_GRAPH{[] { return FriendGraphSets(); }};

// Account key -> tags, as GET /v1/me/friend-tags answered.
inline veltra::GlobalSignal<std::map<std::string, std::vector<std::string>>> FRIEND_TAG_SNAPSHOT{
    [] { return std::map<std::string, std::vector<std::string>>(); }};

// Account key -> how the user met that account, as the service keeps it.
inline veltra::GlobalSignal<std::map<std::string, std::string>> SERVER_CONTACT_SOURCES{
    [] { return std::map<std::string, std::string>(); }};

// Four steps in order, each run whatever the others gave: the graph, the
// tags, the contact sources, the latest 50 Home events (which replace the
// live Home events). A failed step changes nothing and is not retried; an
// answer that arrives once `account_id` is no longer signed in is dropped
// and ends the task.
veltra::Task<void> hydrate_friend_graph(std::string account_id);

}  // namespace tavik::friend_graph
