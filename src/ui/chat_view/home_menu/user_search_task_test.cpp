// The Add Friend search as the user meets it (the dialog, its query and the
// latest answer), against the stand-in.
#include "src/ui/chat_view/home_menu/user_search_task.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/ui/chat_messages_api/dm_routes/dm_peer_hints.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/home_menu/add_friend_search.h"
#include "src/ui/chat_view/home_menu/testing/home_menu_probe.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view::home_menu {
namespace {

using nlohmann::json;
using veltra::testing::TestDom;

// Collects what open_chat receives as (chat id, title) pairs. It is shared by every test here, so
// TearDown empties it.
std::vector<std::pair<std::string, std::string>> opened;

testing::HomeMenuProbeProps home_props() {
  return {.open_chat = [](std::string chat, std::string title) {
    opened.emplace_back(std::move(chat), std::move(title));
  }};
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
    dom_.emplace(testing::HomeMenuProbe, home_props());
    ui_flags::ADD_FRIEND_DIALOG_OPEN.set(true);
    dom().settle();
  }
  void TearDown() override {
    // The tree goes first, so nothing mounted is left to react when the menu state and the flag
    // are reset.
    dom_.reset();
    testing::probed_menu.reset();
    opened.clear();
    ui_flags::ADD_FRIEND_DIALOG_OPEN.set(false);
    api::StandInTest::TearDown();
  }

  TestDom& dom() { return *dom_; }
  // Dereferenced unchecked, so it is usable only between the mount in SetUp and the reset in
  // TearDown.
  const HomeMenuState& s() { return *testing::probed_menu; }

  // Settling lets the query's effect run, so the search has been started on return, but its answer
  // may still be on the way; tests wait for that separately.
  void type(const std::string& text) {
    dom().input(*dom().find_by_attribute("data-app-test", "add-friend-input"), text);
    dom().settle();
  }
  // Gives the raw query strings, such as "q=dre&limit=10", so one comparison checks the trimming,
  // the limit and the number of requests.
  std::vector<std::string> searches() {
    std::vector<std::string> queries;
    for (const json& r : stand_in().requests("chat_api", "/v1/users/search"))
      queries.push_back(r["query"].get<std::string>());
    return queries;
  }
  // Reads the results signal, not the page. A phone hit under another dial code can be listed here
  // and still have no entry in rows().
  std::vector<std::string> result_names() {
    std::vector<std::string> names;
    for (const auto& hit : s().user_search_results.peek().items) names.push_back(hit.display_name());
    return names;
  }
  // Settles before each check, because an answer that has landed reaches the page only with the
  // next render.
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

  // A tap has three effects checked here: the chat opens under an id joining both account ids, the
  // dialog shuts, and the query is emptied for the next opening.
  dom().click(rows()[0]);
  dom().settle();
  EXPECT_EQ(opened, (std::vector<std::pair<std::string, std::string>>{
                        {"app-id-dm:tavikaccountid7-tavikaccountid9003", "Drew Lane"}}));
  EXPECT_FALSE(ui_flags::ADD_FRIEND_DIALOG_OPEN.peek());
  EXPECT_EQ(s().add_friend_query.peek(), "");
}

TEST_F(PeopleSearch, AnOlderAnswerArrivingLastIsDropped) {
  // With a count of 1 only the first request is held for 400 ms, so "blake", sent second, is
  // answered first.
  stand_in().add_fault({{"path", "/v1/users/search"}, {"action", "delay"}, {"delay_ms", 400}, {"count", 1}});
  type("dre");
  type("blake");
  // Both requests must have gone out; with just one sent there would be no late answer to drop.
  ASSERT_TRUE(wait_for(
      [&] { return searches().size() == 2 && result_names() == std::vector<std::string>{"Blake Rivers"}; }));
  // The delayed "dre" answer lands after and changes nothing.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(700));
  dom().settle();
  EXPECT_EQ(result_names(), std::vector<std::string>{"Blake Rivers"});

  // Clearing empties the list at once; the delayed answer is dropped again.
  stand_in().add_fault({{"path", "/v1/users/search"}, {"action", "delay"}, {"delay_ms", 300}, {"count", 1}});
  type("drew");
  // Two spaces trim to a blank query, which empties the list without a request, so the next check
  // needs no waiting.
  type("  ");
  EXPECT_TRUE(result_names().empty());
  // The condition is never true, so this runs the full 600 ms, well past the 300 ms delay, giving
  // the "drew" answer time to land.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(600));
  dom().settle();
  EXPECT_TRUE(result_names().empty());
  EXPECT_FALSE(dom().find_by_attribute("data-app-test", "add-friend-empty")) << "a blank query shows no box";
}

TEST_F(PeopleSearch, AtSignsAreDroppedAndOnlyAtSignsSendNothing) {
  // This is not blank after trimming, so the task does start, but removing the "@"s leaves nothing
  // to send and the dialog shows its no-match text.
  type("@@@");
  veltra::testing::run_until_idle();
  dom().settle();
  EXPECT_TRUE(searches().empty());
  EXPECT_EQ(dom().text(*dom().find_by_attribute("data-app-test", "add-friend-empty")), kAddFriendNoMatchText);
  type("@@blake");
  ASSERT_TRUE(wait_for([&] { return result_names() == std::vector<std::string>{"Blake Rivers"}; }));
  // The list holds every request of the test, so a single entry also confirms that "@@@" sent
  // none.
  EXPECT_EQ(searches(), (std::vector<std::string>{"q=blake&limit=10"}));
}

TEST_F(PeopleSearch, AForbiddenAnswerPassesTheGateAndListsNothing) {
  type("blake");
  // Rows must be listed first; otherwise the empty list at the end would say nothing about the
  // failure clearing them.
  ASSERT_TRUE(wait_for([&] { return !result_names().empty(); }));
  stand_in().add_fault({{"path", "/v1/users/search"}, {"status", 403}, {"body", R"({"error":"moderated"})"}});
  type("drew");
  ASSERT_TRUE(wait_for([&] { return ui_flags::MODERATION_STATE.peek().has_value(); }));
  // The failed search leaves its hits empty and still writes them, which removes Blake's row.
  ASSERT_TRUE(wait_for([&] { return result_names().empty(); }));
  EXPECT_TRUE(dom().find_by_attribute("data-app-test", "add-friend-empty"));
}

TEST_F(PeopleSearch, PhoneQueriesAndTheDialList) {
  type("9123");
  ASSERT_TRUE(wait_for([&] { return searches().size() == 1; }));
  // The request for "9123" is sent all the same; the text checked next concerns the number being
  // too short, not a missing answer.
  veltra::testing::run_until_idle();
  dom().settle();
  EXPECT_EQ(dom().text(*dom().find_by_attribute("data-app-test", "add-friend-empty")),
            kAddFriendIncompletePhoneText);
  // The space inside the number does not prevent the match with "+65 9123 4567" under the dial row
  // selected at the start.
  type("9123 4567");
  ASSERT_TRUE(wait_for([&] { return rows().size() == 1; }));
  EXPECT_NE(dom().text(rows()[0]).find("+65 9123 4567"), std::string::npos);
  EXPECT_NE(dom().text(rows()[0]).find("tavikaccountid9003"), std::string::npos);

  // The list: "44" keeps the "+44" rows and Angola; a row picks the code.
  dom().click(*dom().find_by_attribute("data-app-test", "add-friend-dial"));
  dom().settle();
  // Angola is kept because its code, +244, contains "44". With the "+44" rows that makes five, the
  // United Kingdom being last at index 4.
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

}  // namespace
}  // namespace tavik::chat_view::home_menu
