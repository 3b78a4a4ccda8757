#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/read_state_api/chat_view_flags.h"
#include "src/ui/read_state_api/message_search.h"
#include "src/ui/read_state_api/peer_read_highwaters.h"
#include "src/ui/read_state_api/read_state_report.h"
#include "veltra/spawn.h"

namespace tavik::api {
namespace {

using nlohmann::json;
using tavik::testing::StandIn;

// Starts and ends each test with no visibility services, so every chat is visible unless the test
// installs its own.
class ReadState : public StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    install_channel_visibility_services({});
  }
  void TearDown() override {
    // Services installed by a test may capture its local variables by reference, so they must not
    // stay installed once the test is over.
    install_channel_visibility_services({});
    StandInTest::TearDown();
  }

  // The last_snowflake of each read-state report sent, in order.
  static std::vector<std::int64_t> reported(const std::string& path) {
    std::vector<std::int64_t> ids;
    // The recorded body is itself JSON text inside the JSON record, hence the second parse.
    for (const auto& request : stand_in().requests("chat_api", path)) {
      ids.push_back(json::parse(request.at("body_text").get<std::string>()).at("last_snowflake"));
    }
    return ids;
  }

  static std::size_t sent(const std::string& path) { return stand_in().requests("chat_api", path).size(); }
};

// Ids below 1 send nothing. Then 480 is held up at the server while 470 and 500 are tried: the
// claim on 480 stops 470 but lets 500 pass. The mark must end at 500 whichever answer comes last,
// as a mark is never lowered.
TEST_F(ReadState, ClaimsKeepReportsFromOverlappingUnlessTheyReachFurther) {
  const std::string path = "/v1/me/read-state/g1:c1";
  run(report_read_state("", "g1:c1", 0));
  run(report_read_state("", "g1:c1", -4));
  EXPECT_EQ(sent(path), 0u);

  // Only the first request is delayed, so the report of 500 does not meet the fault.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"path", path}, {"status", 200}, {"delay_ms", 300}, {"count", 1}});
  bool slow_done = false;
  veltra::spawn_detached([&]() -> veltra::Task<void> {
    co_await report_read_state("", "g1:c1", 480);
    slow_done = true;
  });
  // Waits until the server has recorded 480, which proves that its claim is in place before the
  // next calls.
  ASSERT_TRUE(veltra::testing::run_until([&] { return sent(path) == 1; }));
  run(report_read_state("", "g1:c1", 470));  // 480 in flight
  run(report_read_state("", "g1:c1", 500));  // reaches further
  // The detached task writes to a local variable, so it has to finish before the test returns.
  ASSERT_TRUE(veltra::testing::run_until([&] { return slow_done; }));
  EXPECT_EQ(reported(path), (std::vector<std::int64_t>{480, 500}));
  EXPECT_EQ(READ_STATE_MARKS.peek().at("g1:c1"), 500);

  // No claim is left by now, so it is the mark of 500 that refuses 470.
  run(report_read_state("", "g1:c1", 470));
  EXPECT_EQ(sent(path), 2u) << "below the mark";
}

// The fault answers one request with 500. The first report of 10 therefore leaves no mark, and the
// second is sent again and raises it.
TEST_F(ReadState, AFailedReportLeavesNoMarkAndGoesAgain) {
  const std::string path = "/v1/me/read-state/g1:c2";
  stand_in().add_fault({{"service", "chat_api"}, {"path", path}, {"status", 500}, {"count", 1}});
  run(report_read_state("", "g1:c2", 10));
  EXPECT_FALSE(READ_STATE_MARKS.peek().contains("g1:c2"));
  run(report_read_state("", "g1:c2", 10));
  EXPECT_EQ(reported(path), (std::vector<std::int64_t>{10, 10}));
  EXPECT_EQ(READ_STATE_MARKS.peek().at("g1:c2"), 10);

  app_client_store::testing::reset_store();  // signed out: nothing sent, nothing claimed
  run(report_read_state("", "g1:c2", 11));
  EXPECT_EQ(sent(path), 2u);
  sign_in(kToken);
  // Goes out only if the signed-out attempt gave its claim back; a claim left on 11 would refuse
  // an equal id.
  run(report_read_state("", "g1:c2", 11));
  EXPECT_EQ(sent(path), 3u);
}

// One call makes two requests, the read state first and the high-water second. The message id
// travels in the second one's path and the chat id in its protobuf body, which the server's stored
// key confirms.
TEST_F(ReadState, PeerDmsAlsoReportTheReadHighwater) {
  const std::string dm = "app-dm:tavikaccountid9-tavikaccountid7";  // descending still counts
  sign_in(kOwnToken);  // the service takes a read mark from the chat's members only
  run(report_read_state("", dm, 77));
  const json recorded = stand_in().requests("chat_api");
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].at("path"), "/v1/me/read-state/" + dm);
  EXPECT_EQ(recorded[1].at("path"), "/v1/dm/messages/77/read-highwater");
  EXPECT_EQ(StandIn::header(recorded[1], "content-type"), "application/x-protobuf");
  const json highwaters = stand_in().get_state("read-state").at("dm_highwaters");
  ASSERT_EQ(highwaters.size(), 1u);
  EXPECT_TRUE(highwaters.begin().key().ends_with("/" + dm)) << "the body names the chat";
  EXPECT_EQ(highwaters.begin().value(), 77);
  EXPECT_EQ(DM_READ_HIGHWATER_MARKS.peek().at(dm), 77);

  // Both account ids are equal, so only the read-state request is added and the total goes from 2
  // to 3.
  run(report_read_state("", "app-dm:tavikaccountid7-tavikaccountid7", 5));  // own notes
  EXPECT_EQ(stand_in().requests("chat_api").size(), 3u) << "no high-water for a chat with oneself";
}

// Checks which group the visibility service is asked about and that its refusal stops the report.
// The service records its arguments and hides "g1:secret" only when asked with group g1, so the
// same chat is reported when the caller names g2.
TEST_F(ReadState, HiddenChatsAreNotReported) {
  std::vector<std::pair<std::string, std::string>> asked;
  ChannelVisibilityServices services;
  // Channel chat ids of this test read "<group>:<channel>".
  services.split_channel_chat_id =
      [](std::string_view chat) -> std::optional<std::pair<std::string, std::string>> {
    const std::size_t colon = chat.find(':');
    // A chat without a colon, such as "home", names no group, and the check is asked with an empty
    // one.
    if (colon == std::string_view::npos) return std::nullopt;
    return std::pair{std::string(chat.substr(0, colon)), std::string(chat.substr(colon + 1))};
  };
  services.can_view_channel = [&](std::string_view group, std::string_view chat) {
    asked.emplace_back(group, chat);
    return !(group == "g1" && chat == "g1:secret");
  };
  install_channel_visibility_services(std::move(services));

  struct Case {
    std::string group;
    std::string chat;
    std::string group_asked;
    bool reported;
  } cases[] = {
      {" g1 ", "g1:secret", "g1", false},                                   // the given group, trimmed
      {"", "g1:secret", "g1", false},                                       // the group the chat id names
      {" ", "g1:secret", "g1", false},    {"g2", "g1:secret", "g2", true},  // a given group wins
      {"", "g1:open", "g1", true},        {"", "home", "", true},           // no group
  };
  for (const Case& c : cases) {
    // Requests, marks and recorded questions are cleared so that the counts below belong to this
    // case alone.
    stand_in().reset();
    READ_STATE_MARKS.set({});
    asked.clear();
    run(report_read_state(c.group, c.chat, 5));
    EXPECT_EQ(sent("/v1/me/read-state/" + c.chat) == 1, c.reported) << "'" << c.group << "' " << c.chat;
    // The service is asked exactly once per report, whether it allows the chat or not.
    ASSERT_EQ(asked.size(), 1u) << c.chat;
    EXPECT_EQ(asked.front(), (std::pair{c.group_asked, c.chat})) << "'" << c.group << "' " << c.chat;
  }
}

// Either order of the two ids is accepted. Refused are equal ids, an id with a leading zero,
// another prefix, and a single id without a dash.
TEST_F(ReadState, PeerDmIdsNeedTwoDifferentCanonicalAccounts) {
  EXPECT_TRUE(is_peer_dm_chat_id("app-dm:tavikaccountid7-tavikaccountid9"));
  EXPECT_TRUE(is_peer_dm_chat_id("app-dm:tavikaccountid9-tavikaccountid7"));
  EXPECT_FALSE(is_peer_dm_chat_id("app-dm:tavikaccountid7-tavikaccountid7"));
  EXPECT_FALSE(is_peer_dm_chat_id("app-dm:tavikaccountid07-tavikaccountid9"));
  EXPECT_FALSE(is_peer_dm_chat_id("app-id-dm:tavikaccountid7-tavikaccountid9"));
  EXPECT_FALSE(is_peer_dm_chat_id("app-dm:tavikaccountid7"));
}

// A flag given as none is left out of the body, while false is sent. A 403 answer and a signed-out
// call both return false, but only the former reaches the server, so the count stays at 2.
TEST_F(ReadState, ChatViewFlagsSendOnlyTheGivenFlags) {
  EXPECT_TRUE(run(set_chat_view_flags("g1:c1", true, std::nullopt, false)));
  const json request = stand_in().requests("chat_api", "/v1/me/chat-view/g1:c1").at(0);
  EXPECT_EQ(json::parse(request.at("body_text").get<std::string>()),
            (json{{"pinned", true}, {"spammed", false}}));

  stand_in().add_fault(
      {{"service", "chat_api"}, {"path", "/v1/me/chat-view/*"}, {"status", 403}, {"count", 1}});
  EXPECT_FALSE(run(set_chat_view_flags("g1:c1", std::nullopt, true, std::nullopt)));
  app_client_store::testing::reset_store();
  EXPECT_FALSE(run(set_chat_view_flags("g1:c1", true, true, true)));
  EXPECT_EQ(stand_in().requests("chat_api").size(), 2u);

  // Reading the wire form needs all three flags as real booleans: a missing one or a 0 gives none.
  EXPECT_EQ(parse_chat_view_wire(R"({"pinned":true,"archived":false,"spammed":false})"),
            (ChatViewWire{true, false, false}));
  EXPECT_FALSE(parse_chat_view_wire(R"({"pinned":true,"archived":false})"));
  EXPECT_FALSE(parse_chat_view_wire(R"({"pinned":true,"archived":false,"spammed":0})"));
}

// A hit that passes every check as long as the group id and message id are good; tests then spoil
// one field at a time.
json hit(std::string group_id, std::int64_t message_id = 1) {
  return {{"group_id", std::move(group_id)},
          {"group_name", "Group"},
          {"searchability_revision", 3},
          {"channel_id", "c1"},
          {"channel_name", "general"},
          {"message_id", message_id},
          {"author_tavikaccountid", "tavikaccountid9"},
          {"author_username", "nine"},
          {"author_display_name", "Nine"},
          {"author_avatar_url", ""},
          {"body", "hello there"},
          {"kind", "text"},
          {"ts_ms", 1700000000000}};
}

const std::string kCursor =
    "2.0123456789abcdef.0123456789abcdef.0123456789abcdef.0123456789abcdef.0123456789abcdef";

// Ten hits go in and two come out, 11 in g1 and 12 in g4. The others each break one rule: no group
// id, one of 201 characters, one with a leading space or a slash, a non-canonical author, message
// id 0, revision 0, or a blank channel. Dropping them does not spoil the page.
TEST_F(ReadState, SearchKeepsCheckedHitsAndValidCursors) {
  json no_group = hit("x");
  no_group.erase("group_id");
  json bad_author = hit("g5");
  bad_author["author_tavikaccountid"] = "tavikaccountid09";
  json no_revision = hit("g6");
  no_revision["searchability_revision"] = 0;
  json blank_channel = hit("g7");
  blank_channel["channel_id"] = "  ";
  // Pages are keyed by the cursor that asks for them, with "" for the first page.
  stand_in().put_state("search",
                       {{"pages",
                         {{"",
                           {{"hits",
                             {hit("g1", 11), no_group, hit(std::string(201, 'g')), hit(" g2"), bad_author,
                              hit("a/b"), hit("g3", 0), no_revision, blank_channel, hit("g4", 12)}},
                            {"next_cursor", kCursor}}},
                          {kCursor, {{"hits", json::array()}, {"next_cursor", "2.ABCDEF"}}}}}});

  auto first = run(search_messages("  hello wörld ", std::nullopt));
  ASSERT_TRUE(first);
  ASSERT_EQ(first->hits.size(), 2u);
  EXPECT_EQ(first->hits[0].message_id, 11);
  EXPECT_EQ(first->hits[1].group_id, "g4");
  EXPECT_EQ(first->next_cursor, kCursor);
  // Only the groups of kept hits are offered, with their name and revision.
  EXPECT_EQ(groups_api::SEARCHED_COMMUNITIES.peek(),
            (std::vector<groups_api::SearchedCommunity>{{"g1", "Group", 3}, {"g4", "Group", 3}}));

  // The second page's "2.ABCDEF" lacks the cursor form, so it is dropped and the page counts as
  // the last one.
  auto last = run(search_messages("hello", kCursor));
  ASSERT_TRUE(last);
  EXPECT_FALSE(last->next_cursor) << "a next cursor that is none is dropped";

  const json recorded = stand_in().requests("chat_api", "/v1/messages/search");
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].at("query"), "q=hello wörld");  // trimmed (the record shows it decoded)
  EXPECT_EQ(recorded[1].at("query"), "q=hello&cursor=" + kCursor);
}

// The limits apply after trimming, so " ab " has 2 characters and is refused, while 3 and 100 pass
// and 101 does not. The bad cursors are one cut to 69 characters (the "2" and four parts of 17),
// one with upper-case digits, one starting with "3", and one with a sixth part.
TEST_F(ReadState, SearchRefusesQueriesAndCursorsBeforeSending) {
  const std::string hundred(100, 'q');
  const struct {
    std::string query;
    std::optional<std::string> cursor;
    bool sent;
  } cases[] = {
      {" ab ", std::nullopt, false},
      {"abc", std::nullopt, true},
      {hundred, std::nullopt, true},
      {hundred + "q", std::nullopt, false},
      {"ééé", std::nullopt, true},  // characters, not bytes
      {"abc", kCursor.substr(0, 69), false},
      {"abc", "2.0123456789ABCDEF.0123456789abcdef.0123456789abcdef.0123456789abcdef.0123456789abcdef",
       false},
      {"abc", "3" + kCursor.substr(1), false},
      {"abc", kCursor + ".0123456789abcdef", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query + " / " + c.cursor.value_or("-"));
    stand_in().reset();
    // The result is ignored, as only whether a request went out matters here.
    run(search_messages(c.query, c.cursor));
    EXPECT_EQ(stand_in().requests("chat_api", "/v1/messages/search").size(), c.sent ? 1u : 0u);
  }
}

// A structural fault rejects the whole page, unlike a hit that reads but fails a check. The pages
// have a hit without a group name, a numeric next cursor, and no "hits" key.
TEST_F(ReadState, ASearchPageThatDoesNotReadIsNone) {
  json no_name = hit("g1");
  no_name.erase("group_name");
  for (const json& page : {json{{"hits", {hit("g1"), no_name}}},
                           json{{"hits", {hit("g1")}}, {"next_cursor", 5}}, json{{"next_cursor", nullptr}}}) {
    SCOPED_TRACE(page.dump());
    stand_in().put_state("search", {{"pages", {{"", page}}}});
    EXPECT_FALSE(run(search_messages("hello", std::nullopt)));
  }
  // The JSON library by default keeps the last of two equal keys without an error, so this holds
  // only if the parser looks for duplicates itself.
  EXPECT_FALSE(parse_search_page(R"({"hits":[],"hits":[]})")) << "duplicate keys";
  // A null next cursor is accepted, unlike a number.
  EXPECT_TRUE(parse_search_page(R"({"hits":[],"next_cursor":null})"));
}

}  // namespace
}  // namespace tavik::api
