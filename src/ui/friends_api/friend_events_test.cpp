/*
 * Tests the parser on literal JSON, then the fetch through the service of the `StandInTest`
 * fixture, whose recorded requests show the query that was sent.
 */
#include "src/ui/friends_api/friend_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"

namespace tavik::friends_api {
namespace {

TEST(FriendEvents, ParsesOnlyAListOfEvents) {
  // The second item has a number as its id, a null peer and no other texts, and must still be
  // accepted.
  const auto events = parse_friend_events(
      R"([{"event_id": "e2", "event_ts_ms": 20, "actor_id": "a", "peer_id": "p", "kind": "accepted"},
          {"event_id": 7, "event_ts_ms": 10, "peer_id": null}])");
  ASSERT_TRUE(events);
  ASSERT_EQ(events->size(), 2u);
  // The braces follow the record's field order, in which `kind` comes before the actor and the
  // peer.
  EXPECT_EQ((*events)[0], (ui_flags::FriendEvent{"e2", 20, "accepted", "a", "p", ""}));
  EXPECT_EQ((*events)[1].event_id, "7");
  // An empty array is a valid answer with no events, distinct from none.
  EXPECT_TRUE(parse_friend_events("[]"));

  // Each text breaks one rule, in this order: an object outside, an item that is no object, a
  // missing id, an empty id, a time as text, a fractional time, a time above INT64_MAX, a number
  // as `actor_id`, a key given twice, and text that is no JSON.
  for (const char* refused :
       {R"({"events": []})", "[1]", R"([{"event_ts_ms": 1}])", R"([{"event_id": "", "event_ts_ms": 1}])",
        R"([{"event_id": "e", "event_ts_ms": "1"}])", R"([{"event_id": "e", "event_ts_ms": 1.5}])",
        R"([{"event_id": "e", "event_ts_ms": 18446744073709551615}])",
        R"([{"event_id": "e", "event_ts_ms": 1, "actor_id": 5}])",
        R"([{"event_id": "e", "event_id": "f", "event_ts_ms": 1}])", "not json"}) {
    EXPECT_FALSE(parse_friend_events(refused)) << refused;
  }
}

class FriendEventPages : public api::StandInTest {};

TEST_F(FriendEventPages, PagesBeforeAnEvent) {
  stand_in().put_state("friend-events", {{"events",
                                          {{{"event_id", "e3"}, {"event_ts_ms", 3}},
                                           {{"event_id", "e 2"}, {"event_ts_ms", 2}},
                                           {{"event_id", "e1"}, {"event_ts_ms", 1}}}}});
  auto newest = run(fetch_friend_events(2, std::nullopt));
  ASSERT_TRUE(newest);
  ASSERT_EQ(newest->size(), 2u);
  // The last event of a page is the cursor for the next. Before `e 2` only `e1` is left, so this
  // page is shorter than its limit of 2.
  auto older = run(fetch_friend_events(2, newest->back().event_id));
  ASSERT_TRUE(older);
  ASSERT_EQ(older->size(), 1u);
  EXPECT_EQ(older->at(0).event_id, "e1");
  const auto requests = stand_in().requests("chat_api", "/v1/me/friend-events");
  EXPECT_EQ(requests.at(0).at("query"), "limit=2");
  EXPECT_EQ(requests.at(1).at("query"), "limit=2&before=e 2");  // sent as e%202
}

}  // namespace
}  // namespace tavik::friends_api
