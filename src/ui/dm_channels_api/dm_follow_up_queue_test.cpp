#include "src/ui/dm_channels_api/dm_follow_up_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/typed_access.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "veltra/testing/run.h"

namespace tavik::dm_channels_api {
namespace {

using Kind = DmFollowUp::Kind;

std::string chat(int n) { return "app-dm:tavikaccountid7-tavikaccountid" + std::to_string(100 + n); }

std::vector<std::string> owed() {
  auto stored = app_client_store::get_value<store::StringListValue>(kDmHistoryOwedKey);
  if (!stored) return {};
  return {stored->values().begin(), stored->values().end()};
}

class DmFollowUpQueue : public api::StandInTest {
 protected:
  static void seed(int n) {
    stand_in().put_state(
        "history/" + chat(n),
        {{"rows", {{{"message_id", 1000 + n}, {"author_id", "tavikaccountid9"}, {"body", "hi"}}}}});
  }
  static std::vector<DmFollowUp> pages(int first, int count) {
    std::vector<DmFollowUp> follow_ups;
    for (int n = first; n < first + count; ++n) follow_ups.push_back({Kind::load_history, chat(n)});
    return follow_ups;
  }
  static bool settled(std::size_t finished) {
    return veltra::testing::run_until([&] { return dm_follow_up_progress().finished >= finished; },
                                      std::chrono::seconds(30));
  }
};

TEST_F(DmFollowUpQueue, PagesLoadAFewAtATimeAndEachLoadedPageIsNoLongerOwed) {
  for (int n = 0; n < 20; ++n) seed(n);
  // Slow answers, so that every slot is taken while the rest wait.
  stand_in().add_fault(
      {{"path", "/v1/messages"}, {"service", "chat_api"}, {"action", "delay"}, {"delay_ms", 150}});
  std::vector<DmFollowUp> follow_ups{{Kind::resolve_room, "tavikaccountid100"}};
  for (DmFollowUp& page : pages(0, 20)) follow_ups.push_back(std::move(page));
  queue_dm_follow_ups(follow_ups, "tavikaccountid7");
  queue_dm_follow_ups(pages(0, 3), std::nullopt);  // already queued: not again

  std::vector<std::string> all;
  for (int n = 0; n < 20; ++n) all.push_back(chat(n));
  EXPECT_EQ(owed(), all) << "owed before any request goes out";
  EXPECT_EQ(dm_follow_up_progress().running, kDmFollowUpsInFlight);
  EXPECT_EQ(dm_follow_up_progress().waiting, 21u - kDmFollowUpsInFlight);

  ASSERT_TRUE(settled(21));
  EXPECT_EQ(dm_follow_up_progress().most_running, kDmFollowUpsInFlight);
  EXPECT_EQ(dm_follow_up_progress().running, 0u);
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/messages").size(), 20u);
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/dm/resolve").size(), 1u);
  EXPECT_TRUE(owed().empty());
  for (int n = 0; n < 20; ++n) EXPECT_EQ(chat_local::load_cached_chat_messages(chat(n))->size(), 1u) << n;
}

TEST_F(DmFollowUpQueue, APageWithoutAnAnswerStaysOwedAndTheNextRunLoadsIt) {
  seed(1);
  // The service fails the first page; chat(2) is unknown to it, and its
  // refusal is an answer.
  stand_in().add_fault({{"path", "/v1/messages"},
                        {"service", "chat_api"},
                        {"action", "respond"},
                        {"status", 503},
                        {"count", 1}});
  queue_dm_follow_ups(pages(1, 1), std::nullopt);
  ASSERT_TRUE(settled(1));
  queue_dm_follow_ups(pages(2, 1), std::nullopt);
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(owed(), std::vector<std::string>{chat(1)});
  EXPECT_FALSE(chat_local::load_cached_chat_messages(chat(1)));

  resume_owed_dm_history();
  ASSERT_TRUE(settled(3));
  EXPECT_TRUE(owed().empty());
  EXPECT_EQ(chat_local::load_cached_chat_messages(chat(1))->size(), 1u);
}

TEST_F(DmFollowUpQueue, SignOutEndsTheRunningLoadsAndForgetsTheQueue) {
  for (int n = 0; n < 12; ++n) seed(n);
  stand_in().add_fault({{"path", "/v1/messages"}, {"service", "chat_api"}, {"action", "hang"}});
  const std::size_t tasks_before = veltra::testing::live_task_count();
  queue_dm_follow_ups(pages(0, 12), std::nullopt);
  ASSERT_TRUE(veltra::testing::run_until(
      [] { return stand_in().requests("chat_api", "/v1/messages").size() == kDmFollowUpsInFlight; }));

  app_client_store::testing::start_fresh_account();
  EXPECT_EQ(veltra::testing::live_task_count(), tasks_before);
  EXPECT_EQ(dm_follow_up_progress().waiting, 0u);
  EXPECT_EQ(dm_follow_up_progress().running, 0u);
  EXPECT_TRUE(owed().empty());
  stand_in().reset();
}

}  // namespace
}  // namespace tavik::dm_channels_api
