#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/app/signal_queue/refresh_tick.h"
#include "src/ui/app/ui_flags/ui_flags.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/testing.h"
#include "src/ui/chat_messages_api/stand_in_fixture.h"
#include "src/ui/chat_view/chat_messages/chat_messages_signal.h"
#include "src/ui/friends_api/dm_channel_tasks.h"
#include "src/ui/friends_api/friend_graph.h"
#include "src/ui/friends_api/pending_group_link.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/html.h"

namespace tavik::friends_api {
namespace {

using nlohmann::json;

class Friends : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    chat_local::testing::reset_chat_local();
  }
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
  EXPECT_EQ(graph->received_rich, (std::vector<FriendEntry>{FriendEntry{}}));

  seed_graph("{}");
  EXPECT_EQ(run(fetch_friends()), FriendGraph{}) << "every list empty";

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
  run(put_friend_tags("tavikaccountid9", {"work", "close"}));
  run(put_friend_tags("tavikaccountid8", {}));
  run(put_friend_tags("../tavikaccountid9", {"x"}));  // would change the target: not sent
  auto tags = run(fetch_friend_tags());
  ASSERT_TRUE(tags);
  EXPECT_EQ(*tags, (std::map<std::string, std::vector<std::string>>{{"tavikaccountid8", {}},
                                                                    {"tavikaccountid9", {"work", "close"}}}));
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/me/friend-tags/tavikaccountid9").at(0).at("body_text"),
            R"({"tags":["work","close"]})");
  EXPECT_EQ(stand_in().requests("chat_api").size(), 3u);

  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/me/friend-tags"},
                        {"status", 200},
                        {"body", R"({"tavikaccountid9": "work"})"},
                        {"count", 1}});
  EXPECT_FALSE(run(fetch_friend_tags()));
}

TEST_F(Friends, DmHistoryBootstrapMergesTheFirstPage) {
  const std::string dm = "app-dm:tavikaccountid7-tavikaccountid9";
  stand_in().put_state("history/" + dm,
                       {{"rows",
                         {{{"message_id", 5}, {"author_id", "tavikaccountid9"}, {"body", "hi"}},
                          {{"message_id", 6}, {"author_id", "tavikaccountid7"}, {"body", "yo"}}}}});
  EXPECT_EQ(run(bootstrap_dm_history(dm, std::nullopt)), 2u);
  EXPECT_EQ(run(bootstrap_dm_history(dm, std::nullopt)), 0u) << "nothing new the second time";
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/messages").at(0).at("query"),
            "channel_id=" + dm + "&limit=100");
  const auto messages = chat_local::load_cached_chat_messages(dm).value();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_FALSE(messages[0].is_outgoing());
  EXPECT_TRUE(messages[1].is_outgoing()) << "the signed-in account's row";

  EXPECT_EQ(run(bootstrap_dm_history("app-dm:none", std::nullopt)), 0u);
}

// Stands for the open chat view: renders whenever its message list is written.
int open_chat_renders = 0;
veltra::Element OpenChatMessages() {
  ++open_chat_renders;
  return veltra::html::div({}, std::to_string(chat_view::CHAT_MESSAGES.read().items.size()));
}

TEST_F(Friends, NewHistoryRowsRerenderTheOpenChat) {
  signal_queue::testing::reset_refresh_tick_throttle();
  const std::string dm = "app-dm:tavikaccountid7-tavikaccountid9";
  stand_in().put_state("history/" + dm, {{"rows", {{{"message_id", 5}, {"body", "hi"}}}}});
  wire::ChatMessage shown;
  shown.set_text("shown");
  chat_view::CHAT_MESSAGES.set({{shown}});
  veltra::testing::TestDom dom(OpenChatMessages);
  const int first = open_chat_renders;

  ASSERT_EQ(run(bootstrap_dm_history(dm, std::nullopt)), 1u);
  dom.settle();
  EXPECT_EQ(signal_queue::REFRESH_TICK.peek(), 1u);
  EXPECT_EQ(open_chat_renders, first + 1);
  ASSERT_EQ(chat_view::CHAT_MESSAGES.peek().items.size(), 1u);
  EXPECT_EQ(chat_view::CHAT_MESSAGES.peek().items[0].text(), "shown") << "written back as it was";

  signal_queue::testing::reset_refresh_tick_throttle();
  ASSERT_EQ(run(bootstrap_dm_history(dm, std::nullopt)), 0u);
  dom.settle();
  EXPECT_EQ(signal_queue::REFRESH_TICK.peek(), 1u) << "nothing new: no bump";
  EXPECT_EQ(open_chat_renders, first + 1);
}

TEST_F(Friends, APendingGroupLinkIsClearedOnlyWhileItIsTheSame) {
  store::StringValue slug;
  slug.set_value("newer12345");
  app_client_store::set_value(kPendingGroupLinkSlugKey, slug);
  clear_pending_group_link_slug("older12345");
  EXPECT_TRUE(app_client_store::get_value<store::StringValue>(kPendingGroupLinkSlugKey));
  clear_pending_group_link_slug("newer12345");
  EXPECT_FALSE(app_client_store::get_value<store::StringValue>(kPendingGroupLinkSlugKey));
}

class GroupLinkJoin : public Friends {
 protected:
  static constexpr const char* kCode = "abcdefghjk";
  void SetUp() override {
    Friends::SetUp();
    store::StringValue pending;
    pending.set_value(kCode);
    app_client_store::set_value(kPendingGroupLinkSlugKey, pending);
    stand_in().put_state("groups/grp1", {{"group_id", "grp1"},
                                         {"name", "Walkers"},
                                         {"url_slug", kCode},
                                         {"searchable", false},
                                         {"group_link_enabled", true}});
  }
  static bool pending() {
    return app_client_store::get_value<store::StringValue>(kPendingGroupLinkSlugKey).has_value();
  }
  std::string toasts() const {
    std::string all;
    for (const auto& script : page_.scripts()) all += script->source();
    return all;
  }
  chat_open::ScreenSignal screen() const { return chat_open::ScreenSignal(cell_.ref()); }

  veltra::detail::OwnedCell<app::AppScreen> cell_{app::AppScreen{}};
  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_{page_};
};

TEST_F(GroupLinkJoin, AJoinedGroupOpensAndDropsThePendingLink) {
  run(join_group_link_task(kCode, screen()));
  EXPECT_EQ(screen().peek(), (app::AppScreen{app::screens::ChannelSelect{"grp1", "Walkers", false, false}}));
  EXPECT_FALSE(pending());
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/group-links/abcdefghjk/join").size(), 1u);
}

TEST_F(GroupLinkJoin, ARefusalDropsTheLinkAndAFailureKeepsIt) {
  struct Case {
    json fault;
    bool kept;
    const char* toast;
  } cases[] = {
      {{{"status", 403}, {"body", R"({"error":"group_rejoin_cooldown","message":"Wait a day."})"}},
       false,
       "Wait a day."},
      {{{"status", 410}, {"body", R"({"error":"group_link_disabled","message":"  "})"}},
       false,
       "This group link can’t be joined."},
      {{{"status", 404}, {"body", R"({"error":"group_link_not_found","message":"Gone."})"}}, false, "Gone."},
      {{{"status", 400}, {"body", R"({"error":"group_link_not_found","message":"Gone."})"}},
       true,
       "Couldn’t open this group link. Try again when connected."},
      {{{"status", 503}}, true, "Couldn’t open this group link. Try again when connected."},
      // A reply for another link is no join.
      {{{"body", R"({"group":{"group_id":"g2","name":"X","url_slug":"zzzzzzzzzz","searchable":false,)"
                 R"("group_link_enabled":true}})"}},
       true,
       "Couldn’t open this group link. Try again when connected."},
      // A member nested 400,000 deep (the control channel takes 1 MB) is a malformed reply, not the end of
      // the program.
      {{{"body", R"({"group":)" + std::string(400'000, '[') + std::string(400'000, ']') + "}"}},
       true,
       "Couldn’t open this group link. Try again when connected."},
  };
  for (const Case& c : cases) {
    store::StringValue again;
    again.set_value(kCode);
    app_client_store::set_value(kPendingGroupLinkSlugKey, again);
    json fault = c.fault;
    fault["path"] = "/v1/group-links/abcdefghjk/join";
    fault["count"] = 1;
    stand_in().add_fault(fault);
    const std::size_t before = page_.scripts().size();
    run(join_group_link_task(kCode, screen()));
    EXPECT_EQ(pending(), c.kept) << c.fault.dump();
    ASSERT_EQ(page_.scripts().size(), before + 1) << c.fault.dump();
    EXPECT_NE(page_.scripts().back()->source().find(json(c.toast).dump()), std::string::npos)
        << c.fault.dump();
    EXPECT_EQ(screen().peek(), app::AppScreen{}) << c.fault.dump();
  }
}

TEST_F(GroupLinkJoin, AnInvalidCodeIsRefusedWithoutARequest) {
  run(join_group_link_task("ABC", screen()));
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/group-links/ABC/join").empty());
  EXPECT_NE(toasts().find("Enter a valid 10-character group link."), std::string::npos);
  EXPECT_TRUE(pending()) << "another code is pending";
}

}  // namespace
}  // namespace tavik::friends_api
