// The Add Friend search as the user meets it (the dialog, its query and the
// latest answer), and the group member load and sync, against the stand-in.
#include "src/ui/chat_view/mod/people_tasks.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/ui/app/group_members/role_state.h"
#include "src/ui/app/ui_flags/ui_flags.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_hints.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/mod/add_friend_search.h"
#include "src/ui/chat_view/mod/chat_view_effects.h"
#include "src/ui/chat_view/mod/chat_view_layout.h"
#include "src/ui/chat_view/mod/posting_gate.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using nlohmann::json;
using veltra::testing::TestDom;

std::optional<ChatViewState> shown_state;
std::vector<std::pair<std::string, std::string>> opened;

// The view's state, effects and layout, as ChatView has them.
veltra::Element ViewProbe(const ChatViewProps& p) {
  const ChatViewState s = use_chat_view_state(p);
  use_chat_view_effects(p, s);
  shown_state = s;
  return chat_view_layout(
      p, s, derive_posting_gate(read_posting_gate_inputs(p.chat_id, p.title, p.group_id, p.is_group)));
}

ChatViewProps home_props() {
  ChatViewProps p;
  p.chat_id = "home";
  p.title = "Home";
  p.callbacks.on_open_chat = [](std::string chat, std::string title) {
    opened.emplace_back(std::move(chat), std::move(title));
  };
  return p;
}

json hit(const char* id, const char* username, const char* name, const char* phone = "") {
  return {{"tavikaccountid", id},
          {"username", username},
          {"display_name", name},
          {"phone_e164", phone},
          {"country", "Singapore"},
          {"mutual_friends_count", 2},
          {"avatar_url", "javascript:alert(1)"}};
}

class PeopleSearch : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    stand_in().put_state("user-search", {{"hits",
                                          {hit("tavikaccountid9003", "drew", "Drew Lane", "+65 9123 4567"),
                                           hit("tavikaccountid9001", "blake", "Blake Rivers")}}});
    dom_.emplace(ViewProbe, home_props());
    ui_flags::ADD_FRIEND_DIALOG_OPEN.set(true);
    dom().settle();
  }
  void TearDown() override {
    dom_.reset();
    shown_state.reset();
    opened.clear();
    ui_flags::ADD_FRIEND_DIALOG_OPEN.set(false);
    api::StandInTest::TearDown();
  }

  TestDom& dom() { return *dom_; }
  const ChatViewState& s() { return *shown_state; }

  void type(const std::string& text) {
    dom().input(*dom().find_by_attribute("data-app-test", "add-friend-input"), text);
    dom().settle();
  }
  std::vector<std::string> searches() {
    std::vector<std::string> queries;
    for (const json& r : stand_in().requests("chat_api", "/v1/users/search"))
      queries.push_back(r["query"].get<std::string>());
    return queries;
  }
  std::vector<std::string> result_names() {
    std::vector<std::string> names;
    for (const auto& hit : s().user_search_results.peek().items) names.push_back(hit.display_name());
    return names;
  }
  bool wait_for(const std::function<bool()>& done) {
    return veltra::testing::run_until([&] {
      dom().settle();
      return done();
    });
  }
  std::vector<veltra::ElementId> rows() {
    return dom().find_all_by_attribute("data-app-test", "add-friend-result");
  }

 private:
  std::optional<TestDom> dom_;
};

TEST_F(PeopleSearch, TypingListsTheAnswerAndATapOpensItsChat) {
  type("dre");
  ASSERT_TRUE(wait_for([&] { return rows().size() == 1; }));
  EXPECT_EQ(searches(), (std::vector<std::string>{"q=dre&limit=10"}));
  const std::string row = dom().text(rows()[0]);
  EXPECT_NE(row.find("Drew Lane"), std::string::npos);
  EXPECT_NE(row.find("@drew \u00b7 Singapore"), std::string::npos);
  EXPECT_NE(row.find("2 mutual friends"), std::string::npos);
  // The hostile picture address never reaches the page.
  EXPECT_EQ(dom().html().find("javascript:"), std::string::npos);
  // The peer hint was recorded as the answer landed.
  EXPECT_EQ(api::recorded_dm_hint("app-id-dm:tavikaccountid7-tavikaccountid9003")->method, "username");

  dom().click(rows()[0]);
  dom().settle();
  EXPECT_EQ(opened, (std::vector<std::pair<std::string, std::string>>{
                        {"app-id-dm:tavikaccountid7-tavikaccountid9003", "Drew Lane"}}));
  EXPECT_FALSE(ui_flags::ADD_FRIEND_DIALOG_OPEN.peek());
  EXPECT_EQ(s().add_friend_query.peek(), "");
}

TEST_F(PeopleSearch, AnOlderAnswerArrivingLastIsDropped) {
  stand_in().add_fault({{"path", "/v1/users/search"}, {"action", "delay"}, {"delay_ms", 400}, {"count", 1}});
  type("dre");
  type("blake");
  ASSERT_TRUE(wait_for(
      [&] { return searches().size() == 2 && result_names() == std::vector<std::string>{"Blake Rivers"}; }));
  // The delayed "dre" answer lands after and changes nothing.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(700));
  dom().settle();
  EXPECT_EQ(result_names(), std::vector<std::string>{"Blake Rivers"});

  // Clearing empties the list at once; the delayed answer is dropped again.
  stand_in().add_fault({{"path", "/v1/users/search"}, {"action", "delay"}, {"delay_ms", 300}, {"count", 1}});
  type("drew");
  type("  ");
  EXPECT_TRUE(result_names().empty());
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(600));
  dom().settle();
  EXPECT_TRUE(result_names().empty());
  EXPECT_FALSE(dom().find_by_attribute("data-app-test", "add-friend-empty")) << "a blank query shows no box";
}

TEST_F(PeopleSearch, AtSignsAreDroppedAndOnlyAtSignsSendNothing) {
  type("@@@");
  veltra::testing::run_until_idle();
  dom().settle();
  EXPECT_TRUE(searches().empty());
  EXPECT_EQ(dom().text(*dom().find_by_attribute("data-app-test", "add-friend-empty")), kAddFriendNoMatchText);
  type("@@blake");
  ASSERT_TRUE(wait_for([&] { return result_names() == std::vector<std::string>{"Blake Rivers"}; }));
  EXPECT_EQ(searches(), (std::vector<std::string>{"q=blake&limit=10"}));
}

TEST_F(PeopleSearch, AForbiddenAnswerPassesTheGateAndListsNothing) {
  type("blake");
  ASSERT_TRUE(wait_for([&] { return !result_names().empty(); }));
  stand_in().add_fault({{"path", "/v1/users/search"}, {"status", 403}, {"body", R"({"error":"moderated"})"}});
  type("drew");
  ASSERT_TRUE(wait_for([&] { return ui_flags::MODERATION_STATE.peek().has_value(); }));
  ASSERT_TRUE(wait_for([&] { return result_names().empty(); }));
  EXPECT_TRUE(dom().find_by_attribute("data-app-test", "add-friend-empty"));
}

TEST_F(PeopleSearch, PhoneQueriesAndTheDialList) {
  type("9123");
  ASSERT_TRUE(wait_for([&] { return searches().size() == 1; }));
  veltra::testing::run_until_idle();
  dom().settle();
  EXPECT_EQ(dom().text(*dom().find_by_attribute("data-app-test", "add-friend-empty")),
            kAddFriendIncompletePhoneText);
  type("9123 4567");
  ASSERT_TRUE(wait_for([&] { return rows().size() == 1; }));
  EXPECT_NE(dom().text(rows()[0]).find("+65 9123 4567"), std::string::npos);
  EXPECT_NE(dom().text(rows()[0]).find("tavikaccountid9003"), std::string::npos);

  // The list: "44" keeps the "+44" rows and Angola; a row picks the code.
  dom().click(*dom().find_by_attribute("data-app-test", "add-friend-dial"));
  dom().settle();
  dom().input(*dom().find_by_attribute("data-app-test", "add-friend-dial-search"), "44");
  dom().settle();
  const auto countries = dom().find_all_by_attribute("data-app-test", "add-friend-country");
  ASSERT_EQ(countries.size(), 5u);
  dom().click(countries[4]);  // United Kingdom
  dom().settle();
  EXPECT_TRUE(s().dial_picked.peek());
  EXPECT_FALSE(dom().find_by_attribute("data-app-test", "add-friend-dial-list"));
  EXPECT_NE(dom().text(*dom().find_by_attribute("data-app-test", "add-friend-dial")).find("+44"),
            std::string::npos);
  // Under "+44" the Singapore number is no match.
  EXPECT_TRUE(rows().empty());
}

class GroupMembers : public api::StandInTest {
 protected:
  void TearDown() override {
    shown_state.reset();
    api::StandInTest::TearDown();
  }
};

TEST_F(GroupMembers, AGroupViewLoadsItsFirstMembersPage) {
  ChatViewProps p;
  p.chat_id = "grp-m::general";
  p.group_id = "grp-m";
  p.is_group = true;
  p.title = "general";
  {
    TestDom dom(ViewProbe, p);
    ASSERT_TRUE(veltra::testing::run_until(
        [&] { return !stand_in().requests("chat_api", "/v1/groups/grp-m/members").empty(); }));
    veltra::testing::run_until_idle();
  }
  veltra::testing::run_until_idle();
}

TEST_F(GroupMembers, TheSyncAddsTheResolvedMembersSortedAndOnce) {
  stand_in().put_state("friend-graph", {{"text", R"({"accepted": ["tavikaccountid31"],
                                     "accepted_rich": [{"tavikaccountid": "tavikaccountid31", "username": "blake"}]})"}});
  group_members::MEMBER_ROLES.set({{"grp-m::tavikaccountid40", {}},
                                   {"grp-m::Blake", {}},
                                   {"grp-m::tavikaccountid31", {}},
                                   {"grp-m::nobody", {}},
                                   {"grp-other::tavikaccountid50", {}}});
  EXPECT_EQ(group_member_keys("grp-m"),
            (std::vector<std::string>{"Blake", "nobody", "tavikaccountid31", "tavikaccountid40"}));
  run(sync_group_members("grp-m"));
  std::vector<std::string> added;
  for (const json& r : stand_in().requests("chat_api", "/v1/groups/grp-m/members")) {
    if (r["method"] == "POST") added.push_back(r["body_text"].get<std::string>());
  }
  ASSERT_EQ(added.size(), 2u);
  EXPECT_NE(added[0].find("tavikaccountid31"), std::string::npos);
  EXPECT_NE(added[1].find("tavikaccountid40"), std::string::npos);

  // No keys: not even the friends are fetched.
  group_members::MEMBER_ROLES.set({});
  const auto friends_before = stand_in().requests("chat_api", "/v1/me/friends").size();
  run(sync_group_members("grp-m"));
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/me/friends").size(), friends_before);
}

}  // namespace
}  // namespace tavik::chat_view
