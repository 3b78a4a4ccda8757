/*
 * Asks the service for the friend graph, tags, contact sources and Home events in turn, and puts
 * each answer into its signal after converting it where the shapes differ. After every await the
 * task checks that the account it was started for is still signed in, and ends if not.
 */
#include "src/ui/state/friend_graph/friend_graph_hydrate.h"

#include <utility>

#include "src/ui/friends_api/friend_graph.h"
#include "src/ui/friends_api/home_events.h"
#include "src/ui/state/home_notifications/live_home_events.h"
#include "src/ui/state/identity/identity.h"

namespace tavik::friend_graph {

namespace {

// Repeated ids collapse into one, and the order of the answer is lost.
std::set<std::string> as_set(const std::vector<std::string>& ids) { return {ids.begin(), ids.end()}; }

FriendGraphSets sets_of(const friends_api::FriendGraph& graph) {
  return {.sent = as_set(graph.sent),
          .received = as_set(graph.received),
          .accepted = as_set(graph.accepted),
          .declined = as_set(graph.declined),
          .cancelled = as_set(graph.cancelled),
          .removed = as_set(graph.removed),
          .blocked = as_set(graph.blocked)};
}

// Takes the list by value so its strings can be moved out; the order of the events is kept.
std::vector<home_notifications::LiveHomeEvent> live_events(std::vector<friends_api::HomeEventWire> wire) {
  std::vector<home_notifications::LiveHomeEvent> events;
  events.reserve(wire.size());
  for (auto& event : wire) {
    events.push_back({.id = std::move(event.event_id),
                      .kind = std::move(event.kind),
                      .body = std::move(event.body),
                      .actor_id = std::move(event.actor_id),
                      .event_ts_ms = event.event_ts_ms});
  }
  return events;
}

}  // namespace

// The id is taken by value because the coroutine needs it after each suspension, when a caller's
// string may be gone.
veltra::Task<void> hydrate_friend_graph(std::string account_id) {
  auto graph = co_await friends_api::fetch_friends();
  // The account can change while the request is pending, and writing then would put one account's
  // friends into another's session. Nothing suspends between this check and the set below, so its
  // result still holds there.
  if (!identity::is_signed_in_account(account_id)) co_return;
  if (graph) FRIEND_GRAPH.set(sets_of(*graph));

  auto tags = co_await friends_api::fetch_friend_tags();
  if (!identity::is_signed_in_account(account_id)) co_return;
  if (tags) FRIEND_TAG_SNAPSHOT.set(std::move(*tags));

  auto sources = co_await friends_api::fetch_contact_sources();
  if (!identity::is_signed_in_account(account_id)) co_return;
  if (sources) SERVER_CONTACT_SOURCES.set(std::move(*sources));

  auto events = co_await friends_api::fetch_home_events(friends_api::kHomeEventsLimit);
  if (!identity::is_signed_in_account(account_id)) co_return;
  if (events) home_notifications::LIVE_HOME_EVENTS.set(live_events(std::move(*events)));
}

}  // namespace tavik::friend_graph
