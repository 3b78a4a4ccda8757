#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_list/channel_service/channel_creation.h"
#include "src/ui/chat_list/chat_list_stores/channel_stores.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/group_notices/channel_creation_notice.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::channel_service {
namespace {

using group_notices::CHANNEL_CREATION_NOTICE;
using nlohmann::json;

// Gives a test its own group and the helpers to add a channel locally, start its create and step
// through the retry delays.
class ChannelCreation : public api::StandInTest {
 protected:
  // The stand-in keeps its channels between tests: each test its own group.
  const std::string kGroup =
      std::string("g-create-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Built from kGroup, so it must stay declared after it: members are initialised in declaration
  // order.
  const std::string kPath = "/v1/groups/" + kGroup + "/channels";

  // The notice and the marks are global and would carry over from an earlier test; the checks for
  // an empty set and for no notice rely on this reset.
  void SetUp() override {
    api::StandInTest::SetUp();
    CHANNEL_CREATION_NOTICE.set(std::nullopt);
    chat_list::LOCAL_CHANNEL_KEYS.signal().set({});
  }
  void TearDown() override {
    chat_list::LOCAL_CHANNEL_KEYS.signal().set({});
    api::StandInTest::TearDown();
  }

  // Counts requests as the service saw them, so a request that the HTTP client repeats by itself
  // counts twice although it is one attempt of the create.
  std::size_t attempts() const { return stand_in().requests("chat_api", kPath).size(); }

  // A member's add: the layout entry and the pending mark, as the view makes them.
  ChannelCreate added(const std::string& name, const std::string& category = "Channels") {
    // Loads the stored layout and adds to it, so several adds in one test pile up and a layout
    // saved beforehand survives.
    chat_list::TextListMap layout = chat_list::load_added_channels(kGroup);
    layout[category].push_back(name);
    chat_list::save_added_channels(kGroup, layout);
    // The key keeps the name as typed, with its case and spaces; two adds that differ in case
    // therefore have two marks.
    const std::string key = kGroup + "::" + name;
    chat_list::add_local_channel_key(key);
    return {.group_id = kGroup, .category = category, .name = name, .pending_key = key, .quiet = false};
  }

  std::vector<std::string> cached_names() const {
    std::vector<std::string> names;
    // A group without a cache entry gives an empty list, so a test can call this before anything
    // was created.
    const auto& entries = chat_list::GROUP_CHANNELS_CACHE.peek().entries();
    if (auto it = entries.find(kGroup); it != entries.end())
      for (const auto& r : it->second.entries()) names.push_back(r.name());
    return names;
  }

  // Starts the create; `done` holds its result once it ends.
  void start(ChannelCreate create, std::optional<bool>& done) {
    // The task writes through a reference to `done`, so the caller's optional must live until the
    // create has ended; the tests wait for a value before they return.
    veltra::spawn_detached([create = std::move(create), &done]() mutable -> veltra::Task<void> {
      done = co_await create_group_channel(std::move(create));
    });
  }

  // Runs the five attempts with the clock, each delay once its attempt was answered.
  void run_schedule(veltra::testing::VirtualClock& clock, std::optional<bool>& done) {
    // The delays are the gaps between attempts: 0, then 1, 1+2=3, 3+4=7 and 7+8=15 seconds. The
    // first attempt has no delay, so callers wait for it before they come here.
    for (std::int64_t delay : {1000, 2000, 4000, 8000}) {
      // The timer exists once the previous attempt has failed. Moving the clock earlier would use
      // up time before the delay began.
      ASSERT_TRUE(veltra::testing::run_until([&] { return done || clock.has_timer_due_in(delay); })) << delay;
      // A create that succeeds early arms no further timer, so the schedule stops here.
      if (done) return;
      const std::size_t before = attempts();
      // One millisecond short of the delay nothing may be sent; the last millisecond must then
      // bring the next request. Together the two steps pin the delay exactly.
      clock.advance(delay - 1);
      veltra::testing::run_until_idle();
      EXPECT_EQ(attempts(), before) << "not before its delay of " << delay << " ms";
      clock.advance(1);
      ASSERT_TRUE(veltra::testing::run_until([&] { return attempts() > before; })) << delay;
    }
    // After the fifth attempt no timer is left to wait for, just the result.
    ASSERT_TRUE(veltra::testing::run_until([&] { return done.has_value(); }));
  }
};

TEST_F(ChannelCreation, CreatedOnTheServerReplacesTheLocalEntry) {
  std::optional<bool> done;
  // The blank category is the layout's key as well as the request's category: the entry lives
  // under "  " while the service is sent "Channels".
  start(added("new channel", "  "), done);
  ASSERT_TRUE(veltra::testing::run_until([&] { return done.has_value(); }));
  EXPECT_TRUE(*done);
  EXPECT_EQ(cached_names(), std::vector<std::string>{"new channel"});
  EXPECT_TRUE(chat_list::LOCAL_CHANNEL_KEYS.peek().empty()) << "the pending mark went";
  // at() also shows that the emptied category keeps its key in the layout; a removed key would
  // throw here.
  EXPECT_TRUE(chat_list::load_added_channels(kGroup).at("  ").empty()) << "the local entry went";
  const json writes = stand_in().get_state("groups/" + kGroup + "/channels")["writes"];
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0]["fields"], (json{{"name", "new channel"}, {"category", "Channels"}}))
      << "a blank category is sent as Channels";
  EXPECT_FALSE(CHANNEL_CREATION_NOTICE.peek());
}

// The cached record and the answer share a channel_uuid and differ in name. Matching by name would
// leave both "stale" and "lounge" in the cache; matching by uuid leaves one.
TEST_F(ChannelCreation, ACachedUuidIsReplacedNotAddedTwice) {
  wire::ChannelRecord old;
  old.set_channel_uuid("00000000-0000-4000-9000-0000000000aa");
  old.set_name("stale");
  chat_list::put_cached_channel(kGroup, old);
  wire::ChannelRecord answer = old;
  answer.set_name("lounge");
  // The answer is a serialized protobuf record, which is binary, so the JSON fault carries it as
  // base64.
  stand_in().add_fault({{"service", "chat_api"},
                        {"method", "POST"},
                        {"path", kPath},
                        {"status", 201},
                        {"body_base64", api::testing::base64_of(answer.SerializeAsString())},
                        {"count", 1}});
  EXPECT_TRUE(run(create_group_channel(added("lounge"))));
  EXPECT_EQ(cached_names(), std::vector<std::string>{"lounge"});
}

TEST_F(ChannelCreation, FiveFailuresAtZeroOneThreeSevenFifteenSecondsTakeTheChannelBack) {
  // Without a count the fault stays in force, so all five attempts meet the 503.
  stand_in().add_fault({{"service", "chat_api"}, {"method", "POST"}, {"path", kPath}, {"status", 503}});
  veltra::testing::VirtualClock clock;
  // The result is awaited through `done` and not with run(), because the create cannot end until
  // the test moves the clock.
  std::optional<bool> done;
  // The layout holds it in two categories, spelled apart.
  chat_list::save_added_channels(kGroup, {{"Voice", {" NEW Channel "}}});
  // Adds "new channel" under Channels next to the " NEW Channel " under Voice, so taking the
  // channel back has to search more than the category of the create.
  start(added("new channel"), done);
  ASSERT_TRUE(veltra::testing::run_until([&] { return attempts() >= 1; }));
  run_schedule(clock, done);
  EXPECT_EQ(attempts(), 5u);
  EXPECT_FALSE(*done);
  const chat_list::TextListMap layout = chat_list::load_added_channels(kGroup);
  EXPECT_TRUE(layout.at("Channels").empty());
  EXPECT_TRUE(layout.at("Voice").empty()) << "whatever its case or spaces";
  EXPECT_TRUE(chat_list::LOCAL_CHANNEL_KEYS.peek().empty());
  EXPECT_EQ(
      CHANNEL_CREATION_NOTICE.peek(),
      (group_notices::ChannelCreationNotice{
          "Couldn\u2019t create channel",
          "\u201cnew channel\u201d was not saved to the server, so it is not a real channel yet. Check your "
          "connection and add it again."}));
}

TEST_F(ChannelCreation, EveryKindOfFailedAttemptIsRetried) {
  // A refusal, a closed connection (closed on the client's retry as well)
  // and a 2xx that is no record, then the record.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"method", "POST"}, {"path", kPath}, {"status", 403}, {"count", 1}});
  // One lost connection costs two requests, since the client sends it again by itself; with a
  // count of 1 that second request would get through and the attempt would not fail.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"method", "POST"}, {"path", kPath}, {"action", "close"}, {"count", 2}});
  stand_in().add_fault({{"service", "chat_api"},
                        {"method", "POST"},
                        {"path", kPath},
                        {"status", 200},
                        {"body", "not a record"},
                        {"count", 1}});
  veltra::testing::VirtualClock clock;
  std::optional<bool> done;
  start(added("ops"), done);
  ASSERT_TRUE(veltra::testing::run_until([&] { return attempts() >= 1; }));
  // Requests 1 to 5 are the 403, the two closed ones, the unreadable body and the success. That is
  // four attempts, at 0, 1, 3 and 7 seconds, so the schedule returns early at its 8000 step.
  run_schedule(clock, done);
  EXPECT_TRUE(*done) << "the fourth attempt is answered with the record";
  EXPECT_EQ(attempts(), 5u) << "the client sent the one whose connection was lost twice";
  EXPECT_EQ(cached_names(), std::vector<std::string>{"ops"});
  EXPECT_FALSE(CHANNEL_CREATION_NOTICE.peek());
}

TEST_F(ChannelCreation, ADefaultChannelFailsQuietly) {
  stand_in().add_fault({{"service", "chat_api"}, {"method", "POST"}, {"path", kPath}, {"status", 500}});
  veltra::testing::VirtualClock clock;
  std::optional<bool> done;
  // Has neither a pending mark nor a layout entry, so the take-back must also cope with nothing to
  // remove.
  start({.group_id = kGroup,
         .category = "Channels",
         .name = "general",
         .pending_key = std::nullopt,
         .quiet = true},
        done);
  ASSERT_TRUE(veltra::testing::run_until([&] { return attempts() >= 1; }));
  run_schedule(clock, done);
  EXPECT_FALSE(*done);
  EXPECT_EQ(attempts(), 5u);
  EXPECT_FALSE(CHANNEL_CREATION_NOTICE.peek());
}

TEST_F(ChannelCreation, ASecondCreateOfTheSameChannelIsSkippedWhileTheFirstRuns) {
  stand_in().add_fault(
      {{"service", "chat_api"}, {"method", "POST"}, {"path", kPath}, {"status", 503}, {"count", 1}});
  veltra::testing::VirtualClock clock;
  std::optional<bool> first;
  start(added("general"), first);
  // An armed 1000 ms timer means the first attempt has failed and the create is waiting. It still
  // counts as running, which is the state the second create must meet.
  ASSERT_TRUE(veltra::testing::run_until([&] { return clock.has_timer_due_in(1000); }));
  // Both parts are trimmed, but the name alone is lower-cased; É becoming é shows that the folding
  // goes beyond ASCII.
  EXPECT_EQ(channel_create_inflight_key("  g-x ", " GÉNÉRAL "), "g-x::général");

  ChannelCreate second = added("General");
  EXPECT_FALSE(run(create_group_channel(second)));
  EXPECT_FALSE(chat_list::LOCAL_CHANNEL_KEYS.peek().contains(*second.pending_key))
      << "its own mark is cleared";
  EXPECT_EQ(chat_list::load_added_channels(kGroup).at("Channels"),
            (std::vector<std::string>{"general", "General"}))
      << "the running create decides";
  EXPECT_EQ(attempts(), 1u);

  // The single 503 is used up, so the retry at one second succeeds.
  clock.advance(1000);
  ASSERT_TRUE(veltra::testing::run_until([&] { return first.has_value(); }));
  EXPECT_TRUE(*first);
  // GENERAL folds to the same in-flight key as general, so a true result proves that the key was
  // released when the first create ended.
  EXPECT_TRUE(run(create_group_channel(
      {.group_id = kGroup, .category = "", .name = "GENERAL", .pending_key = std::nullopt, .quiet = false})))
      << "once it ended, the name may be created again";
}

TEST_F(ChannelCreation, NothingIsSentForABlankOrLobbyName) {
  // Two lobby names and a blank one. No clock is needed, because these creates end without an
  // attempt or a delay.
  for (const char* name : {"welcome-lobby", "agree", "   "}) {
    ChannelCreate create = added(name);
    EXPECT_FALSE(run(create_group_channel(create))) << name;
    EXPECT_FALSE(chat_list::LOCAL_CHANNEL_KEYS.peek().contains(*create.pending_key)) << name;
  }
  // All three adds went to the same group and category, hence three entries.
  EXPECT_EQ(chat_list::load_added_channels(kGroup).at("Channels").size(), 3u) << "the local entries stay";
  EXPECT_EQ(attempts(), 0u);
  EXPECT_FALSE(CHANNEL_CREATION_NOTICE.peek());
}

}  // namespace
}  // namespace tavik::channel_service
