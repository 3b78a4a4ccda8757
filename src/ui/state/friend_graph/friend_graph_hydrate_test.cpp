// The friend-graph hydrate against the stand-in: the four reads in order,
// what each replaces, and what an account change or a refusal leaves alone.

#include "src/ui/state/friend_graph/friend_graph_hydrate.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/home_notifications/live_home_events.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"

namespace tavik::friend_graph {
namespace {

using home_notifications::LIVE_HOME_EVENTS;
using home_notifications::LiveHomeEvent;
using nlohmann::json;

// Has to be the account the fixture signs in: for any other id the task ends after its first read.
constexpr const char* kOwn = "tavikaccountid7";

class FriendGraphHydrate : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    // Each relation has its own id, so a mixed-up field would show. The answer also carries
    // "blocked_by" and "accepted_rich", which have no place in FriendGraphSets and must not spoil
    // the rest.
    stand_in().put_state("friend-graph", {{"text", R"({"sent": ["s1"], "received": ["r1", "r2"],
        "accepted": ["a1"], "declined": ["d1"], "cancelled": ["c1"], "removed": ["x1"], "blocked": ["b1"],
        "blocked_by": ["o1"], "accepted_rich": [{"tavikaccountid": "a1"}]})"}});
    // The second event has only an id, to show that absent members read as empty strings and a
    // time of 0.
    stand_in().put_state("home-events", {{"text", R"([{"event_id": "e2", "event_ts_ms": 20, "kind": "friend",
        "body": "Ann accepted", "actor_id": "a1"}, {"event_id": "e1"}])"}});
  }
  void TearDown() override {
    stand_in().put_state("friend-graph", {{"text", nullptr}});
    stand_in().put_state("home-events", {{"text", nullptr}});
    StandInTest::TearDown();
  }
  // The paths of the account reads the chat API received, in order.
  static std::vector<std::string> reads() {
    std::vector<std::string> out;
    for (const json& request : stand_in().requests()) {
      if (request.at("service") != "chat_api") continue;
      const std::string path = request.at("path").get<std::string>();
      // The "?" is added even when the query is empty, which is why the expected paths end in one.
      if (path.starts_with("/v1/me/")) out.push_back(path + "?" + request.at("query").get<std::string>());
    }
    return out;
  }
};

TEST_F(FriendGraphHydrate, TheFourReadsReplaceTheirSignalsInOrder) {
  run(hydrate_friend_graph(kOwn));
  EXPECT_EQ(reads(), (std::vector<std::string>{"/v1/me/friends?", "/v1/me/friend-tags?",
                                               "/v1/me/contact-sources?", "/v1/me/home-events?limit=50"}));

  const FriendGraphSets& graph = FRIEND_GRAPH.peek();
  EXPECT_EQ(graph.sent, std::set<std::string>{"s1"});
  EXPECT_EQ(graph.received, (std::set<std::string>{"r1", "r2"}));
  EXPECT_EQ(graph.accepted, std::set<std::string>{"a1"});
  EXPECT_EQ(graph.declined, std::set<std::string>{"d1"});
  EXPECT_EQ(graph.cancelled, std::set<std::string>{"c1"});
  EXPECT_EQ(graph.removed, std::set<std::string>{"x1"});
  EXPECT_EQ(graph.blocked, std::set<std::string>{"b1"});
  // Compares the whole list, so it also proves that events stay in the order of the answer, e2
  // before e1.
  EXPECT_EQ(LIVE_HOME_EVENTS.peek(),
            (std::vector<LiveHomeEvent>{{"e2", "friend", "Ann accepted", "a1", 20}, {"e1", "", "", "", 0}}));
}

TEST_F(FriendGraphHydrate, AFailedStepChangesOnlyItsOwnSignal) {
  // Both signals start with a value, so a failed step that cleared its signal would be noticed.
  LIVE_HOME_EVENTS.set({{"kept", "k", "b", "a", 1}});
  SERVER_CONTACT_SOURCES.set({{"tavikaccountid3", "nearby"}});
  // Three of the four steps fail, in different ways: two by status, and the contact sources by a
  // 200 whose body is an array where a map is expected. Each fault covers one request, so a retry
  // would get past it and appear as a fifth read.
  stand_in().add_fault({{"path", "/v1/me/friends"}, {"status", 500}, {"count", 1}});
  stand_in().add_fault({{"path", "/v1/me/contact-sources"}, {"status", 200}, {"body", "[1]"}, {"count", 1}});
  stand_in().add_fault({{"path", "/v1/me/home-events"}, {"status", 503}, {"count", 1}});
  run(hydrate_friend_graph(kOwn));
  EXPECT_EQ(reads().size(), 4u) << "each step runs whatever the last gave";
  EXPECT_EQ(FRIEND_GRAPH.peek(), FriendGraphSets());
  EXPECT_EQ(SERVER_CONTACT_SOURCES.peek(),
            (std::map<std::string, std::string>{{"tavikaccountid3", "nearby"}}));
  EXPECT_EQ(LIVE_HOME_EVENTS.peek(), (std::vector<LiveHomeEvent>{{"kept", "k", "b", "a", 1}}));
  EXPECT_EQ(reads().size(), 4u) << "nothing is retried";
}

TEST_F(FriendGraphHydrate, HomeEventsWithARepeatedMemberAreRefusedWhole) {
  LIVE_HOME_EVENTS.set({{"kept", "k", "b", "a", 1}});
  stand_in().put_state("home-events",
                       {{"text", R"([{"event_id": "e3"}, {"event_id": "e4", "body": "a", "body": "b"}])"}});
  run(hydrate_friend_graph(kOwn));
  EXPECT_EQ(LIVE_HOME_EVENTS.peek(), (std::vector<LiveHomeEvent>{{"kept", "k", "b", "a", 1}}));
}

TEST_F(FriendGraphHydrate, SigningOutDuringTheGraphReadLeavesEverythingEmpty) {
  // The delay holds the answer back long enough for the account to change while the task is
  // waiting.
  stand_in().add_fault({{"path", "/v1/me/friends"}, {"action", "delay"}, {"delay_ms", 400}, {"count", 1}});
  bool done = false;
  // Started detached because the test must go on while the task is suspended; `done` tells when it
  // has ended.
  veltra::spawn_detached([&done]() -> veltra::Task<void> {
    co_await hydrate_friend_graph(kOwn);
    done = true;
  });
  ASSERT_TRUE(
      veltra::testing::run_until([] { return !stand_in().requests("chat_api", "/v1/me/friends").empty(); }));
  app_client_store::testing::start_fresh_account();
  ASSERT_TRUE(veltra::testing::run_until([&] { return done; }));
  EXPECT_EQ(FRIEND_GRAPH.peek(), FriendGraphSets());
  EXPECT_TRUE(LIVE_HOME_EVENTS.peek().empty());
  // The late graph answer is dropped at the first account check, so the tags, sources and events
  // are never asked for.
  EXPECT_EQ(reads().size(), 1u) << "the task ended with the account";
}

TEST_F(FriendGraphHydrate, WithoutATokenNothingIsAsked) {
  // With an empty token no request goes out at all, as opposed to one being sent and refused.
  sign_in("");
  run(hydrate_friend_graph(kOwn));
  EXPECT_TRUE(reads().empty());
  EXPECT_EQ(FRIEND_GRAPH.peek(), FriendGraphSets());
}

}  // namespace
}  // namespace tavik::friend_graph
