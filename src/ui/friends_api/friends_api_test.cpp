/*
 * Tests the graph and tag calls through the service of the `StandInTest` fixture, and the legacy
 * check and username index on graphs built by hand. The fixture tests set what the service holds,
 * run a task to its end, and then check the parsed result or the requests the service recorded.
 * Injected faults replace an answer to cover a failing status and a body of the wrong shape.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/friends_api/friend_graph.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::friends_api {
namespace {

using nlohmann::json;

class Friends : public api::StandInTest {
 protected:
  // The graph is seeded as text because some cases cannot be built as a JSON value, such as a key
  // given twice or text that is no JSON.
  static void seed_graph(const std::string& text) { stand_in().put_state("friend-graph", {{"text", text}}); }
};

TEST_F(Friends, TheGraphReadsEveryRelationAndRefusesDuplicateKeys) {
  seed_graph(R"({
    "accepted": ["tavikaccountid9"], "blocked_by": ["tavikaccountid4"],
    "accepted_rich": [{"tavikaccountid": "tavikaccountid9", "username": "nine", "tags": ["work"],
                       "discovery_source": "nearby", "initiator": "tavikaccountid7"}],
    "received_rich": [{}]
  })");
  auto graph = run(fetch_friends());
  ASSERT_TRUE(graph);
  EXPECT_EQ(graph->accepted, (std::vector<std::string>{"tavikaccountid9"}));
  EXPECT_EQ(graph->blocked_by, (std::vector<std::string>{"tavikaccountid4"}));
  EXPECT_TRUE(graph->sent.empty());
  ASSERT_EQ(graph->accepted_rich.size(), 1u);
  EXPECT_EQ(graph->accepted_rich[0].username, "nine");
  EXPECT_EQ(graph->accepted_rich[0].tags, (std::vector<std::string>{"work"}));
  // `{}` in a rich list is one entry with nothing set, neither skipped nor refused.
  EXPECT_EQ(graph->received_rich, (std::vector<FriendEntry>{FriendEntry{}}));

  seed_graph("{}");
  EXPECT_EQ(run(fetch_friends()), FriendGraph{}) << "every list empty";

  // The duplicate key appears once at the top level and once inside an entry, since both depths
  // must be refused. The others are a text in place of a list, a number among the tags, an array
  // as the whole, and text that is no JSON.
  for (const char* unreadable : {
           R"({"accepted": ["tavikaccountid9"], "accepted": []})",
           R"({"accepted_rich": [{"username": "a", "username": "b"}]})",
           R"({"sent": "tavikaccountid9"})",
           R"({"sent_rich": [{"tags": [1]}]})",
           R"([])",
           "not json",
       }) {
    SCOPED_TRACE(unreadable);
    seed_graph(unreadable);
    EXPECT_FALSE(run(fetch_friends()));
  }

  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/me/friends"}, {"status", 500}, {"count", 1}});
  EXPECT_FALSE(run(fetch_friends()));
}

TEST_F(Friends, TagsAreWrittenAndReadBack) {
  // The results of these writes are not looked at here; the tags read back and the recorded
  // requests below show what reached the service.
  run(put_friend_tags("tavikaccountid9", {"work", "close"}));
  run(put_friend_tags("tavikaccountid8", {}));
  run(put_friend_tags("../tavikaccountid9", {"x"}));  // would change the target: not sent
  auto tags = run(fetch_friend_tags());
  ASSERT_TRUE(tags);
  // The account written with no tags is still listed, with an empty list.
  EXPECT_EQ(*tags, (std::map<std::string, std::vector<std::string>>{{"tavikaccountid8", {}},
                                                                    {"tavikaccountid9", {"work", "close"}}}));
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/me/friend-tags/tavikaccountid9").at(0).at("body_text"),
            R"({"tags":["work","close"]})");
  // Two writes and one read make three; sending the refused key would have made a fourth.
  EXPECT_EQ(stand_in().requests("chat_api").size(), 3u);

  // The status is 200 and the body is valid JSON, so the request itself succeeds. The failure has
  // to come from `fetch_friend_tags`, which finds a text where a list belongs.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/me/friend-tags"},
                        {"status", 200},
                        {"body", R"({"tavikaccountid9": "work"})"},
                        {"count", 1}});
  EXPECT_FALSE(run(fetch_friend_tags()));
}

TEST(FriendUsernameIndex, LowerCasesAndSkipsEntriesWithoutIdOrName) {
  FriendGraph graph;
  auto entry = [](std::optional<std::string> id, std::optional<std::string> name) {
    FriendEntry e;
    e.tavikaccountid = std::move(id);
    e.username = std::move(name);
    return e;
  };
  // Empty texts here and the absent id below are both grounds for skipping: of the entries in
  // these two lists, only `Ana` and `BOB` can enter the index.
  graph.accepted_rich = {entry("tavikaccountid1", "Ana"), entry("", "nobody"), entry("tavikaccountid2", "")};
  graph.received_rich = {entry(std::nullopt, "ghost"), entry("tavikaccountid3", "BOB")};
  graph.blocked_rich = {entry("tavikaccountid4", "ana")};  // a later list wins a shared name
  EXPECT_EQ(friend_username_index(graph),
            (std::map<std::string, std::string>{{"ana", "tavikaccountid4"}, {"bob", "tavikaccountid3"}}));
  EXPECT_FALSE(is_legacy_friend_graph(graph));
  // With no plain list filled either, an empty graph is not a legacy one.
  EXPECT_FALSE(is_legacy_friend_graph({}));
  FriendGraph legacy;
  legacy.blocked = {"tavikaccountid4"};
  EXPECT_TRUE(is_legacy_friend_graph(legacy));
  // From here `blocked_by` is the only filled list once `blocked` is cleared, so the verdict must
  // turn from true to false.
  legacy.blocked_by = {"tavikaccountid5"};
  legacy.blocked.clear();
  EXPECT_FALSE(is_legacy_friend_graph(legacy)) << "blocked-by is no rich list's twin";
}

}  // namespace
}  // namespace tavik::friends_api
