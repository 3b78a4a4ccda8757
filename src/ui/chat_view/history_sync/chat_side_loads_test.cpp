/*
 * Runs each load against the fixture's server and checks the shared UI state it leaves behind. The
 * loads that replace a list or set are first given a good answer and then failing or odd ones that
 * must change nothing. Seeded server state supplies the answers, and a one-time fault overrides a
 * matching request. The state signals are global, so within a test what one step leaves is the
 * starting point of the next. A last test covers starting a call with no engine installed.
 */
#include "src/ui/chat_view/history_sync/chat_side_loads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "src/ui/calls/start_call.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_view/history_sync/testing/history_sync_fixture.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "src/ui/state/user_content/my_reactions.h"
#include "src/ui/state/user_content/pinned_by_channel.h"
#include "src/ui/state/user_content/saved_messages.h"
#include "veltra/logging.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::history_sync {
namespace {

using nlohmann::json;

class SideLoads : public HistorySyncTest {
 protected:
  // Makes the next matching request answer 500. With a count of 1 the load that follows uses the
  // fault up, so a later load in the same test gets the seeded answer again.
  static void fail_next(const std::string& method, const std::string& path) {
    stand_in().add_fault(
        {{"service", "chat_api"}, {"method", method}, {"path", path}, {"status", 500}, {"count", 1}});
  }
};

TEST_F(SideLoads, PinsReplaceTheSetOnlyWhenTheServerListsSome) {
  seed("chan-1", json::array(), {{"pins", {30, 10}}});
  user_content::set_pinned_for_channel("chan-1", {99});
  run(load_pins("chan-1"));
  EXPECT_EQ(user_content::PINNED_BY_CHANNEL.peek().at("chan-1"), (std::set<std::int64_t>{10, 30}));

  // The failure and the empty list run back to back and are checked once, since either of them
  // clearing the set would show in the final comparison.
  fail_next("GET", "/v1/messages/pins");
  run(load_pins("chan-1"));
  seed("chan-1", json::array(), {{"pins", json::array()}});
  run(load_pins("chan-1"));
  EXPECT_EQ(user_content::PINNED_BY_CHANNEL.peek().at("chan-1"), (std::set<std::int64_t>{10, 30}))
      << "kept on a failure and on an empty list";
}

TEST_F(SideLoads, OwnReactionsReplaceOnlyTheirChatsEntries) {
  using user_content::MyReaction;
  // The old chan-1 entry has to go and the chan-2 entry has to stay, which shows both sides of
  // replacing one chat's entries.
  user_content::MY_REACTIONS.set({{"chan-1", 9, "😂"}, {"chan-2", 4, "🔥"}});
  // Message 7 is listed twice. One reaction is kept per message, so the heart takes the place of
  // the thumbs-up and three listed entries become two.
  seed("chan-1", json::array(),
       {{"my_reactions",
         {{{"message_snowflake", 7}, {"emoji", "👍"}},
          {{"message_snowflake", 8}, {"emoji", "👀"}},
          {{"message_snowflake", 7}, {"emoji", "❤️"}}}}});
  run(load_my_reactions("chan-1"));
  const user_content::MyReactions expected{{"chan-1", 7, "❤️"}, {"chan-1", 8, "👀"}, {"chan-2", 4, "🔥"}};
  EXPECT_EQ(user_content::MY_REACTIONS.peek(), expected) << "a later entry for a message wins";
  EXPECT_EQ(user_content::init_my_reactions_signal(), expected) << "stored";

  fail_next("GET", "/v1/me/reactions");
  run(load_my_reactions("chan-1"));
  seed("chan-1", json::array(), {{"my_reactions", {{{"message_snowflake", "7"}, {"emoji", "👍"}}}}});
  run(load_my_reactions("chan-1"));
  EXPECT_EQ(user_content::MY_REACTIONS.peek(), expected) << "kept on a failure and on a malformed answer";
}

TEST_F(SideLoads, SavedMessagesAreReplacedOnSuccessAndKeptOnFailure) {
  stand_in().put_state("saved", {{"saved",
                                  {{{"message_id", 5}, {"channel_id", "c1"}, {"body", "first"}},
                                   {{"message_id", 3}, {"channel_id", "c2"}, {"body", "second"}}}}});
  run(load_saved_messages());
  ASSERT_EQ(user_content::SAVED_MESSAGES.peek().size(), 2u);
  EXPECT_EQ(user_content::SAVED_MESSAGES.peek()[0].body, "first");
  EXPECT_EQ(user_content::SAVED_MESSAGE_IDS.peek(), (std::set<std::int64_t>{3, 5}));

  fail_next("GET", "/v1/me/saved");
  run(load_saved_messages());
  EXPECT_EQ(user_content::SAVED_MESSAGES.peek().size(), 2u);
}

TEST_F(SideLoads, FriendEventsReplaceTheListAndTheFlagAlwaysComesDown) {
  stand_in().put_state("friend-events", {{"events",
                                          {{{"event_id", "e2"},
                                            {"event_ts_ms", 2000},
                                            {"actor_id", "tavikaccountid9"},
                                            {"peer_id", "tavikaccountid7"}},
                                           {{"event_id", "e1"}, {"event_ts_ms", 1000}}}}});
  run(load_friend_events());
  ASSERT_EQ(ui_flags::FRIEND_EVENTS.peek().size(), 2u);
  EXPECT_EQ(ui_flags::FRIEND_EVENTS.peek()[0].event_id, "e2");
  EXPECT_EQ(ui_flags::FRIEND_EVENTS.peek()[0].actor_id, "tavikaccountid9");
  EXPECT_FALSE(ui_flags::FRIEND_EVENTS_LOADING.peek());
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/me/friend-events").at(0).at("query"), "limit=50");

  struct Answer {
    const char* name;
    int status;
    const char* body;
  };
  // Each answer is turned down for a different reason: the status, the outer shape, a missing
  // field. The 500 carries a valid empty list, so only its status can reject it. In the last case
  // one bad event discards the whole answer instead of being skipped.
  for (const Answer& a : {Answer{"a 500", 500, "[]"}, Answer{"an object", 200, R"({"events": []})"},
                          Answer{"an event without a time", 200, R"([{"event_id": "e3"}])"}}) {
    SCOPED_TRACE(a.name);
    stand_in().add_fault({{"service", "chat_api"},
                          {"path", "/v1/me/friend-events"},
                          {"status", a.status},
                          {"content_type", "application/json"},
                          {"body", a.body},
                          {"count", 1}});
    ui_flags::FRIEND_EVENTS_LOADING.set(true);
    run(load_friend_events());
    EXPECT_EQ(ui_flags::FRIEND_EVENTS.peek().size(), 2u) << "the list is kept";
    EXPECT_FALSE(ui_flags::FRIEND_EVENTS_LOADING.peek());
  }

  // Without the session value no request goes out, yet the load has raised the flag and must lower
  // it on this path too. Requests from the earlier loads are still recorded, so the count is
  // compared with the one before.
  const std::size_t sent = stand_in().requests("chat_api", "/v1/me/friend-events").size();
  app_client_store::remove_value("tavikaccountid_session");
  run(load_friend_events());
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/me/friend-events").size(), sent) << "no token: nothing sent";
  EXPECT_FALSE(ui_flags::FRIEND_EVENTS_LOADING.peek());
}

TEST_F(SideLoads, ACancelledFriendEventLoadLowersTheFlag) {
  stand_in().add_fault({{"path", "/v1/me/friend-events"}, {"action", "hang"}, {"count", 1}});
  auto view_tasks = std::make_unique<veltra::TaskScope>();
  view_tasks->spawn(load_friend_events());
  // Waits until the request has reached the server. Cancelling earlier could end the task before
  // it got that far, and the test would not cover a load stopped at its await.
  ASSERT_TRUE(veltra::testing::run_until(
      [] { return !stand_in().requests("chat_api", "/v1/me/friend-events").empty(); },
      std::chrono::seconds(20)));
  EXPECT_TRUE(ui_flags::FRIEND_EVENTS_LOADING.peek());
  // Destroying the scope cancels the load while it hangs at its await. No later line of it runs,
  // so only the destructor of its local guard can lower the flag.
  view_tasks.reset();
  EXPECT_FALSE(ui_flags::FRIEND_EVENTS_LOADING.peek());
}

TEST_F(SideLoads, TheReadReportReachesTheServer) {
  run(report_chat_read("chan-7", 4242));
  const json state = stand_in().get_state("read-state").at("read_state");
  ASSERT_EQ(stand_in().requests("chat_api", "/v1/me/read-state/chan-7").size(), 1u);
  bool found = false;
  // The key has a part before the chat id, so the entry is found by its ending. `found` stays
  // false when no key matches, so a report filed under another chat fails the test.
  for (const auto& [key, value] : state.items()) {
    if (key.ends_with("/chan-7")) found = value.at("last_snowflake") == 4242;
  }
  EXPECT_TRUE(found);
}

// The probe makes its signal with a hook while rendering and hands it out here, so the test can
// pass it to a load and read back what was written.
std::optional<veltra::Signal<std::string>> probed_name;

veltra::Element NameProbe() {
  probed_name = veltra::use_signal(std::string("asked"));
  return veltra::empty();
}

TEST_F(SideLoads, UserNameLookupsFillTheCacheOrTheAskingText) {
  stand_in().put_state(
      "me/tavikaccountid9",
      {{"tavikaccountid", "tavikaccountid9"}, {"username", "nine"}, {"display_name", "  Nina Nine  "}});
  stand_in().put_state("me/tavikaccountid8", {{"tavikaccountid", "tavikaccountid8"}, {"username", "eight"}});

  const std::uint64_t version = api::PROFILE_CACHE_VERSION.peek();
  run(lookup_account_by_username("nine"));
  EXPECT_TRUE(api::cached_profile_by_name("nine"));
  EXPECT_GT(api::PROFILE_CACHE_VERSION.peek(), version) << "views showing cached profiles render again";

  veltra::testing::TestDom dom(NameProbe);
  run(lookup_account_name_into("nine", *probed_name));
  EXPECT_EQ(probed_name->peek(), "Nina Nine");
  run(lookup_account_name_into("eight", *probed_name));
  EXPECT_EQ(probed_name->peek(), "eight") << "no display name: the user name";
  run(lookup_account_name_into("ghost", *probed_name));
  EXPECT_EQ(probed_name->peek(), "eight") << "not found: unchanged";
}

TEST(StartCall, WithoutAnEngineOnlyLogs) {
  // The capture has to exist before the call, or the line it logs would be missed.
  veltra::testing::LogCapture logs(veltra::log::logger("calls"));
  calls::start_call("chan-1", "General", true, true);
  EXPECT_TRUE(logs.contains("start_call: no call engine installed (channel chan-1)"));
}

}  // namespace
}  // namespace tavik::history_sync
