#include "src/ui/contact_card/friend_state/friend_handles.h"

#include <gtest/gtest.h>

#include <string>

#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"

namespace tavik::friend_state {
namespace {

constexpr const char* kProvisional = "app-id-dm:tavikaccountid7-tavikaccountid9";

class FriendHandles : public api::StandInTest {
 protected:
  static void seed_graph(const std::string& text) { stand_in().put_state("friend-graph", {{"text", text}}); }
  static std::optional<std::string> route_handle() {
    auto hint = api::lookup_dm_route(kProvisional);
    return hint ? hint->peer_handle : std::nullopt;
  }
};

TEST_F(FriendHandles, ARouteNamesThePeerByItsHandleFromThePulledGraph) {
  // Seeded as "Nine" and read back below as "nine": the handle map holds the name in lower case.
  seed_graph(R"({"accepted_rich": [{"tavikaccountid": "tavikaccountid9", "username": "Nine"}],
                 "sent_rich": [{"tavikaccountid": "tavikaccountid8", "username": "eight"}]})");
  EXPECT_EQ(route_handle(), std::nullopt);
  run(refresh_friend_handles());
  EXPECT_EQ(route_handle(), "nine");
  EXPECT_EQ(api::friend_graph_account_for_handle("eight"), "tavikaccountid8");
}

TEST_F(FriendHandles, WhatCannotBeTrustedLeavesTheMapAlone) {
  seed_graph(R"({"accepted_rich": [{"tavikaccountid": "tavikaccountid9", "username": "nine"}]})");
  run(refresh_friend_handles());
  ASSERT_EQ(route_handle(), "nine");

  seed_graph(R"({"accepted": ["tavikaccountid9"]})");  // the older id-only graph
  run(refresh_friend_handles());
  EXPECT_EQ(route_handle(), "nine");

  // The count of 1 limits the fault to the next request, so the last pull in this test gets
  // through.
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/me/friends"}, {"status", 500}, {"count", 1}});
  run(refresh_friend_handles());
  EXPECT_EQ(route_handle(), "nine");

  seed_graph("{}");  // a graph of nobody empties it
  run(refresh_friend_handles());
  EXPECT_EQ(route_handle(), std::nullopt);
}

}  // namespace
}  // namespace tavik::friend_state
