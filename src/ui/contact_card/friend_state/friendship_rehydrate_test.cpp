#include "src/ui/contact_card/friend_state/friendship_rehydrate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "src/models/clock.h"
#include "src/models/session_epoch.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/contact_card/friend_state/friend_tags.h"
#include "src/ui/friends_api/friend_graph.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "veltra/logging.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::friend_state {
namespace {

constexpr const char* kProvisional = "app-id-dm:tavikaccountid7-tavikaccountid9";

using Ids = std::set<std::string>;

class FriendshipRehydrate : public api::StandInTest {
 protected:
  // The graph is handed over as raw JSON text, so a test can also serve the older id-only shape.
  static void seed_graph(const std::string& text) { stand_in().put_state("friend-graph", {{"text", text}}); }
  static std::optional<std::string> route_handle() {
    auto hint = api::lookup_dm_route(kProvisional);
    return hint ? hint->peer_handle : std::nullopt;
  }
  // Runs under the epoch current at this moment, so the epoch checks pass unless a test bumps it.
  void rehydrate() { run(force_friendship_state_rehydrate(models::peek_session_epoch())); }

  veltra::testing::VirtualClock clock_;  // the tag edits' ages do not move while a request runs
};

TEST_F(FriendshipRehydrate, TheGraphReplacesTheSetsAndTheHandleMap) {
  // An id the seeded graph does not contain. It must be gone afterwards, which shows that the sets
  // are replaced and not merged.
  ACCEPTED_FRIENDS.set({"stale"});
  BLOCKED_USERS.set({"stale"});
  // Every list gets an id of its own, so a list applied to the wrong set would show. The blocked
  // entry with an empty id must be dropped, while the entries without a username still count.
  seed_graph(R"({"accepted_rich": [{"tavikaccountid": "tavikaccountid9", "username": "Nine"}],
                 "sent_rich": [{"tavikaccountid": "tavikaccountid8", "username": "eight"}],
                 "received_rich": [{"tavikaccountid": "r1"}], "removed_rich": [{"tavikaccountid": "d1"}],
                 "blocked_rich": [{"tavikaccountid": "b1"}, {"tavikaccountid": ""}],
                 "blocked_by": ["x1"]})");
  EXPECT_EQ(route_handle(), std::nullopt);
  rehydrate();
  EXPECT_EQ(route_handle(), "nine");
  EXPECT_EQ(api::friend_graph_account_for_handle("eight"), "tavikaccountid8");
  EXPECT_EQ(ACCEPTED_FRIENDS.peek(), Ids{"tavikaccountid9"});
  EXPECT_EQ(PENDING_FRIEND_REQUESTS.peek(), Ids{"tavikaccountid8"});
  EXPECT_EQ(INCOMING_FRIEND_REQUESTS.peek(), Ids{"r1"});
  EXPECT_EQ(DELETED_FRIENDS.peek(), Ids{"d1"});
  EXPECT_EQ(BLOCKED_USERS.peek(), Ids{"b1"});
  EXPECT_EQ(INCOMING_BLOCKS.peek(), Ids{"x1"});
  // Read from the store, so the replaced set was saved and not only held in the signal.
  EXPECT_EQ(load_id_set(kBlockedUsersKey), Ids{"b1"});
}

TEST_F(FriendshipRehydrate, WhatCannotBeTrustedChangesNothing) {
  // A good pull first, so that the steps below have a state to preserve.
  seed_graph(R"({"accepted_rich": [{"tavikaccountid": "tavikaccountid9", "username": "nine"}]})");
  rehydrate();
  ASSERT_EQ(route_handle(), "nine");

  // The older id-only graph: logged, every local set kept.
  veltra::testing::LogCapture log(veltra::log::logger("friends"));
  // Names a different friend and a blocked id, so applying any of it would change the sets checked
  // below.
  seed_graph(R"({"accepted": ["someone-else"], "blocked": ["b2"]})");
  rehydrate();
  EXPECT_EQ(route_handle(), "nine");
  EXPECT_EQ(ACCEPTED_FRIENDS.peek(), Ids{"tavikaccountid9"});
  EXPECT_EQ(BLOCKED_USERS.peek(), Ids{});
  EXPECT_NE(
      log.text().find("force_friendship_state_rehydrate: gateway returned legacy uid-only friend graph "
                      "(no *_rich arrays). Skipping signal overwrite — gateway needs redeploy with commit "
                      "47dae57. Local friendship signals preserved."),
      std::string::npos);

  // Fails the next graph request only; the later pulls in this test get their answer.
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/me/friends"}, {"status", 500}, {"count", 1}});
  rehydrate();
  EXPECT_EQ(ACCEPTED_FRIENDS.peek(), Ids{"tavikaccountid9"});

  // A graph pulled for an earlier session applies nothing.
  seed_graph("{}");
  // Taken before the bump, so the pull runs with an epoch that is already out of date when its
  // graph arrives.
  const auto epoch = models::peek_session_epoch();
  models::bump_session_epoch();
  run(force_friendship_state_rehydrate(epoch));
  EXPECT_EQ(ACCEPTED_FRIENDS.peek(), Ids{"tavikaccountid9"});

  // A graph of nobody empties the sets.
  rehydrate();
  // The same empty graph now applies, since the epoch is current. It has no rich arrays either,
  // yet it counts as a graph of nobody and not as the id-only one.
  EXPECT_EQ(route_handle(), std::nullopt);
  EXPECT_EQ(ACCEPTED_FRIENDS.peek(), Ids{});
}

TEST_F(FriendshipRehydrate, TagsEditedHereInTheLastFiveSecondsWinOverTheServers) {
  seed_graph(R"({"accepted_rich": [{"tavikaccountid": "a"}]})");
  // The server holds tags for all four peers, so any difference in the result comes from the local
  // edits.
  for (const char* peer : {"a", "b", "c", "d"})
    ASSERT_TRUE(run(friends_api::put_friend_tags(peer, {"server"})));
  // The virtual clock keeps this time fixed during the pull, so the ages set below are exact to
  // the millisecond.
  const std::int64_t now = models::now_unix_ms();
  // Peer b has no entry here, which together with its recent edit stands for a removal, and d is
  // unknown locally.
  FRIEND_TAGS.set({{"a", {"mine"}}, {"c", {"old-mine"}}});
  auto& edits = *user_state_sync::RECENT_FRIEND_TAG_EDITS;
  // With a window of 5,000 ms, a at 4,999 is still recent while c at exactly 5,000 is not.
  edits = {{"a", now - 4'999}, {"b", now - 100}, {"c", now - 5'000}};  // b: its tags were removed here
  rehydrate();
  // Peer a keeps its local tag, b stays removed although the server lists it, c takes the server's
  // tag because its edit is too old, and d was never edited here.
  EXPECT_EQ(FRIEND_TAGS.peek(), (FriendTags{{"a", {"mine"}}, {"c", {"server"}}, {"d", {"server"}}}));
  // The merged map was saved as well as set.
  EXPECT_EQ(load_friend_tags(), FRIEND_TAGS.peek());
  EXPECT_FALSE(edits.contains("c")) << "an edit 5 s old is dropped";
  // An edit still inside the window stays on record, so it would win over another pull too.
  EXPECT_TRUE(edits.contains("a"));
}

TEST_F(FriendshipRehydrate, AFriendActionRePullsOnlyOnceTheUserStateWasPulledAndForItsOwnAccount) {
  auto pulls = [] { return stand_in().requests("chat_api", "/v1/me/friends").size(); };
  // The number of live tasks is captured when the lambda is made, so it has to be created before
  // any request. The wait is over once the tasks spawned since then have ended.
  auto settled = [live = veltra::testing::live_task_count()] {
    return veltra::testing::run_until([&] { return veltra::testing::live_task_count() == live; });
  };
  seed_graph(R"({"accepted_rich": [{"tavikaccountid": "tavikaccountid9"}]})");
  ASSERT_FALSE(user_state_sync::USER_STATE_HYDRATED.peek());
  request_friendship_rehydrate();
  ASSERT_TRUE(settled());
  // No request went out at all; the call was not merely ignored on return.
  EXPECT_EQ(pulls(), 0u) << "the first user-state pull brings the graph";
  EXPECT_EQ(ACCEPTED_FRIENDS.peek(), Ids{});

  user_state_sync::USER_STATE_HYDRATED.set(true);
  request_friendship_rehydrate();
  ASSERT_TRUE(settled());
  EXPECT_EQ(pulls(), 1u);
  EXPECT_EQ(ACCEPTED_FRIENDS.peek(), Ids{"tavikaccountid9"});

  // The account is the one of the call: a graph that comes back after a
  // sign-out applies nothing.
  seed_graph("{}");
  // The request takes its epoch here, and the bump on the next line makes it out of date before
  // the graph is applied.
  request_friendship_rehydrate();
  models::bump_session_epoch();
  ASSERT_TRUE(settled());
  // The second pull was still sent: the epoch is compared only after the fetch, so what is dropped
  // is the answer.
  EXPECT_EQ(pulls(), 2u);
  EXPECT_EQ(ACCEPTED_FRIENDS.peek(), Ids{"tavikaccountid9"});
}

}  // namespace
}  // namespace tavik::friend_state
