#include "src/ui/chat_view/le_inspect_view/le_inspect_chat_view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/le_inspect_view/le_inspect_loaders.h"
#include "src/ui/chat_view/message_row/message_row.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::chat_view::le_inspect_view {
namespace {

using le_inspect_data::LE_INSPECT_GROUP_ROSTER;
using le_inspect_data::LE_INSPECT_MESSAGES;
using nlohmann::json;
using veltra::testing::TestDom;

constexpr const char* kTarget = "tavikaccountid77";
constexpr const char* kPeer = "tavikaccountid78";

wire::MessageRow row(std::int64_t id, std::string author) {
  wire::MessageRow r;
  r.set_message_id(id);
  r.set_author_id(std::move(author));
  r.set_body("line " + std::to_string(id));
  r.set_kind("text");
  return r;
}

// `count` rows, the target writing every even one.
json rows_json(int count) {
  json rows = json::array();
  for (int i = 1; i <= count; ++i) {
    rows.push_back({{"message_id", 1000 + i},
                    {"author_id", i % 2 == 0 ? kTarget : kPeer},
                    {"body", "line " + std::to_string(i)},
                    {"kind", "text"}});
  }
  return rows;
}

json members_json(int count) {
  json members = json::array();
  for (int i = 1; i <= count; ++i) {
    members.push_back({{"tavikaccountid", "tavikaccountid" + std::to_string(100 + i)},
                       {"display_name", "Member " + std::to_string(i)}});
  }
  return members;
}

class LeInspectChatViewTest : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    le_mode::exit_le_mode();
    stand_in().put_state(std::string("le/targets/") + kTarget,
                         {{"messages", {{"ch-1", rows_json(500)}, {"dm-1", rows_json(3)}}},
                          {"rosters", {{"g 1&x", members_json(150)}, {"g2", members_json(2)}}}});
  }
  void TearDown() override {
    le_mode::exit_le_mode();
    StandInTest::TearDown();
  }
  static void inspect(const char* target = kTarget) {
    le_mode::LeInspectionState state;
    state.set_target_tavikaccountid(target);
    state.set_target_username("suspect");
    le_mode::enter_le_inspection(state);
  }
  static LeInspectChatViewProps props(std::string chat_id, std::optional<std::string> group_id) {
    return {
        .chat_id = std::move(chat_id), .title = "general", .group_id = std::move(group_id), .on_back = {}};
  }
  static json requests(const char* path) { return stand_in().requests("chat_api", path); }
  static std::size_t message_requests() { return requests("/v1/le/inspect/messages").size(); }
  // A 500-row conversation under the sanitizers on a loaded machine can take
  // longer than the loop's default wait to load and draw. Every task but the
  // open conversation's age clock, which runs as long as the view, ends.
  static void settle_tasks(TestDom& dom) {
    ASSERT_TRUE(veltra::testing::run_until(
        [&] {
          dom.settle();
          return veltra::testing::live_task_count() <= 1;
        },
        std::chrono::seconds(60)));
    dom.settle();
  }
};

TEST_F(LeInspectChatViewTest, AConversationLoadsOnceShowsEveryRowAndIsReadOnly) {
  inspect();
  // The answer is held, so the first render is seen.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/le/inspect/messages"},
                        {"action", "delay"},
                        {"delay_ms", 500},
                        {"count", 1}});
  {
    TestDom dom(LeInspectChatView, props("ch-1", "g2"));
    // Loading first, under the bar and above the read-only input.
    EXPECT_TRUE(dom.find_by_text("Loading\u2026"));
    EXPECT_FALSE(dom.find_by_id("chat-messages-scroll"));
    const auto input = *dom.find_by_id("le-inspect-input");
    EXPECT_TRUE(dom.attribute(input, "readonly"));
    EXPECT_EQ(dom.attribute(input, "placeholder"), kReadOnlyPlaceholder);
    settle_tasks(dom);
    ASSERT_TRUE(dom.find_by_id("chat-messages-scroll"));
    EXPECT_TRUE(dom.find_by_attribute("data-msg-id", "500"));
  }
  ASSERT_EQ(message_requests(), 1u);
  EXPECT_EQ(requests("/v1/le/inspect/messages").at(0).at("raw_path"),
            std::string("/v1/le/inspect/messages?target=") + kTarget + "&channel_id=ch-1");
  ASSERT_EQ(LE_INSPECT_MESSAGES.peek().at("ch-1").size(), 500u);

  // Opened again: the kept rows at once, no request, every row, neither the
  // older-history line nor the unread divider.
  TestDom dom(LeInspectChatView, props("ch-1", "g2"));
  dom.settle();
  EXPECT_FALSE(dom.find_by_text("Loading\u2026"));
  EXPECT_EQ(message_requests(), 1u);
  std::size_t shown = 0;
  for (int i = 1; i <= 500; ++i) shown += dom.find_by_attribute("data-msg-id", std::to_string(i)).has_value();
  EXPECT_EQ(shown, 500u);
  EXPECT_FALSE(dom.find_by_text("Loading older messages\u2026"));
  EXPECT_FALSE(dom.find_by_attribute("data-divider", "unread"));
  EXPECT_EQ(dom.html().find("NEW MESSAGES"), std::string::npos);
  // The inspected account's rows carry its name, not the inspector's.
  EXPECT_NE(dom.text(*dom.find_by_attribute("data-msg-id", "2")).find("suspect"), std::string::npos);

  // Typing reaches nothing: no handler, no write, the kept rows unchanged.
  // The senders' names are looked up (a read sent as a POST).
  dom.input(*dom.find_by_id("le-inspect-input"), "hello");
  settle_tasks(dom);
  for (const json& request : stand_in().requests()) {
    if (request.at("path") == "/v1/accounts/by-tavikaccountids") continue;
    EXPECT_EQ(request.at("method"), "GET") << request.at("path");
  }
  EXPECT_EQ(LE_INSPECT_MESSAGES.peek().at("ch-1").size(), 500u);
}

// Every row names its real sender, from the inspection's roster and direct
// chats, although the inspector's own profile is cached and the chat is no
// group the inspector's client knows.
TEST_F(LeInspectChatViewTest, EveryRowNamesItsRealSenderNeverTheInspector) {
  inspect();
  store::CachedContact inspector;
  inspector.set_tavikaccountid("tavikaccountid7");  // the fixture's signed-in account
  inspector.set_display_name("Inspector Ida");
  inspector.set_username("ida");
  api::store_cached_contact(inspector);
  models::DmChannelSummary dm;
  dm.channel_id = "dm-9";
  dm.peer_tavikaccountid = kPeer;
  dm.peer_username = "mo";
  dm.peer_display_name = "Mo Accomplice";
  le_inspect_data::LE_INSPECT_DM_CHANNELS.set({dm});
  LE_INSPECT_MESSAGES.set({{"ch-9", {row(1, kTarget), row(2, kPeer), row(3, "tavikaccountid101")}},
                           {"dm-9", {row(1, kPeer), row(2, kTarget)}}});
  const struct {
    const char* chat;
    std::optional<std::string> group;
    std::vector<std::string> senders;  // by row
  } cases[] = {
      {"ch-9", "g2", {"suspect", "Mo Accomplice", "Member 1"}},
      {"dm-9", std::nullopt, {"Mo Accomplice", "suspect"}},
  };
  for (const auto& c : cases) {
    TestDom dom(LeInspectChatView, props(c.chat, c.group));
    settle_tasks(dom);
    EXPECT_FALSE(dom.find_by_attribute("data-name-skeleton", "1")) << c.chat;
    std::vector<std::string> names;
    for (const auto name : dom.find_all_by_attribute("data-sender-name", "1"))
      names.push_back(dom.text(name));
    EXPECT_EQ(names, c.senders) << c.chat;
    for (const char* inspector_name : {"Inspector Ida", "@ida"})
      EXPECT_EQ(dom.html().find(inspector_name), std::string::npos) << c.chat << ": " << inspector_name;
  }

  // Once the inspected account's profile is known, its rows read its
  // display name, not its user name.
  store::CachedContact target;
  target.set_tavikaccountid(kTarget);
  target.set_display_name("Sam Suspect");
  target.set_username("suspect");
  api::store_cached_contact(target);
  TestDom dom(LeInspectChatView, props("dm-9", std::nullopt));
  settle_tasks(dom);
  std::vector<std::string> names;
  for (const auto name : dom.find_all_by_attribute("data-sender-name", "1")) names.push_back(dom.text(name));
  EXPECT_EQ(names, (std::vector<std::string>{"Mo Accomplice", "Sam Suspect"}));
}

TEST_F(LeInspectChatViewTest, TheInspectedAccountsRowsAreOutgoing) {
  const std::vector<wire::MessageRow> input = {row(10, kTarget), row(11, kPeer), row(12, kTarget)};
  const struct {
    std::optional<std::string_view> viewer;
    std::vector<bool> outgoing;
  } cases[] = {
      {kTarget, {true, false, true}}, {kPeer, {false, true, false}}, {std::nullopt, {false, false, false}}};
  for (const auto& c : cases) {
    const ChatMessageList list = inspected_messages(input, c.viewer);
    ASSERT_EQ(list.items.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(list.items[i].id(), i + 1) << "numbered from 1";
      EXPECT_EQ(list.items[i].is_outgoing(), c.outgoing[i]) << c.viewer.value_or("<none>") << " row " << i;
    }
  }
}

TEST_F(LeInspectChatViewTest, AFailureShowsItsTextKeepsNothingAndTheNextOpeningAsksAgain) {
  inspect();
  const struct {
    const char* what;
    json fault;
    std::string text;
  } cases[] = {
      {"the service's text", {{"status", 403}, {"body", {{"error", "target sealed"}}}}, "target sealed"},
      {"an HTML page",
       {{"status", 502}, {"body", "<html/>"}, {"content_type", "text/html"}},
       "request failed (502)"},
  };
  std::size_t asked = 0;
  for (const auto& c : cases) {
    json fault = c.fault;
    fault.update({{"service", "chat_api"}, {"path", "/v1/le/inspect/messages"}, {"count", 1}});
    stand_in().add_fault(fault);
    TestDom dom(LeInspectChatView, props("dm-1", std::nullopt));
    settle_tasks(dom);
    EXPECT_EQ(message_requests(), ++asked) << c.what;
    const auto error = dom.find_by_id("le-inspect-error");
    ASSERT_TRUE(error) << c.what;
    EXPECT_EQ(dom.text(*error), c.text);
    EXPECT_EQ(dom.style(*error, "color"), "#FF3B30");
    EXPECT_FALSE(LE_INSPECT_MESSAGES.peek().contains("dm-1")) << c.what;
  }
  TestDom dom(LeInspectChatView, props("dm-1", std::nullopt));
  settle_tasks(dom);
  EXPECT_EQ(message_requests(), asked + 1);
  EXPECT_TRUE(dom.find_by_attribute("data-msg-id", "3"));
}

TEST_F(LeInspectChatViewTest, WithoutAnInspectionNothingIsAskedAndTheListIsEmpty) {
  TestDom dom(LeInspectChatView, props("ch-1", "g2"));
  settle_tasks(dom);
  EXPECT_TRUE(dom.find_by_id("chat-messages-scroll"));
  EXPECT_FALSE(dom.find_by_attribute("data-msg-id", "1"));
  EXPECT_TRUE(stand_in().requests("chat_api").empty());
}

TEST_F(LeInspectChatViewTest, AnAnswerAfterTheDataWasClearedWritesNothing) {
  inspect();
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/le/inspect/messages"},
                        {"action", "delay"},
                        {"delay_ms", 800},
                        {"count", 1}});
  TestDom dom(LeInspectChatView, props("dm-1", std::nullopt));
  ASSERT_TRUE(veltra::testing::run_until([&] {
    dom.settle();
    return message_requests() == 1;
  }));
  le_inspect_data::clear_le_inspect_data();
  settle_tasks(dom);
  EXPECT_TRUE(LE_INSPECT_MESSAGES.peek().empty());
  EXPECT_TRUE(dom.find_by_text("Loading\u2026")) << "the late answer changes nothing";
}

TEST_F(LeInspectChatViewTest, AgesMoveOnWhileTheConversationStaysOpen) {
  inspect();
  // A message written at the moment the view's virtual clock starts: its
  // snowflake dates it. Seeded before the view mounts, so the conversation's
  // first load finds it.
  const std::int64_t id = (veltra::testing::VirtualClock().wall_clock_unix_ms() - 1'704'067'200'000) << 22;
  stand_in().put_state(
      std::string("le/targets/") + kTarget,
      {{"messages", {{"fresh", {{{"message_id", id}, {"author_id", kPeer}, {"body", "hi"}}}}}}});
  TestDom dom(LeInspectChatView, props("fresh", std::nullopt));
  settle_tasks(dom);
  const auto age = dom.find_by_attribute("data-age", "1");
  ASSERT_TRUE(age) << dom.html();
  const std::string before = dom.text(*age);
  dom.advance(3 * message_row::kAgeMinuteMs);
  EXPECT_NE(dom.text(*dom.find_by_attribute("data-age", "1")), before) << "three minutes later";
}

TEST_F(LeInspectChatViewTest, TheRosterFollowsTheGroup) {
  inspect();
  // A direct chat empties the roster and asks for none.
  LE_INSPECT_GROUP_ROSTER.set({{"tavikaccountid1", "Old", "old"}});
  {
    TestDom dom(LeInspectChatView, props("dm-1", std::nullopt));
    settle_tasks(dom);
  }
  EXPECT_TRUE(LE_INSPECT_GROUP_ROSTER.peek().empty());
  EXPECT_TRUE(requests("/v1/le/inspect/account-group-roster").empty());

  // One page of a large group: its first 100, the group id encoded.
  {
    TestDom dom(LeInspectChatView, props("ch-1", "g 1&x"));
    settle_tasks(dom);
  }
  ASSERT_EQ(LE_INSPECT_GROUP_ROSTER.peek().size(), 100u);
  EXPECT_EQ(LE_INSPECT_GROUP_ROSTER.peek().front().display_name, "Member 1");
  const auto asked = requests("/v1/le/inspect/account-group-roster");
  ASSERT_EQ(asked.size(), 1u) << "the next page is not asked for";
  EXPECT_EQ(asked.at(0).at("raw_path"), std::string("/v1/le/inspect/account-group-roster?target=") + kTarget +
                                            "&group_id=g%201%26x&limit=100");

  // A failed roster leaves the kept one.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/le/inspect/account-group-roster"},
                        {"status", 500},
                        {"count", 1}});
  {
    TestDom dom(LeInspectChatView, props("ch-1", "g2"));
    settle_tasks(dom);
  }
  EXPECT_EQ(LE_INSPECT_GROUP_ROSTER.peek().size(), 100u);
  EXPECT_EQ(requests("/v1/le/inspect/account-group-roster").size(), 2u);
}

}  // namespace
}  // namespace tavik::chat_view::le_inspect_view
