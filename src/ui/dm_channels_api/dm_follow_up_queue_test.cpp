#include "src/ui/dm_channels_api/dm_follow_up_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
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
  // Answers slower than the pause between starts, so that every slot is
  // taken while the rest wait.
  stand_in().add_fault({{"path", "/v1/messages"},
                        {"service", "chat_api"},
                        {"action", "delay"},
                        {"delay_ms", 2 * kDmFollowUpSpacingMs}});
  std::vector<DmFollowUp> follow_ups{{Kind::resolve_room, "tavikaccountid100"}};
  for (DmFollowUp& page : pages(0, 20)) follow_ups.push_back(std::move(page));
  queue_dm_follow_ups(follow_ups, "tavikaccountid7");
  queue_dm_follow_ups(pages(0, 3), std::nullopt);  // already queued: not again

  std::vector<std::string> all;
  for (int n = 0; n < 20; ++n) all.push_back(chat(n));
  EXPECT_EQ(owed(), all) << "owed before any request goes out";
  EXPECT_EQ(dm_follow_up_progress().running, 1u) << "the next one starts after a pause";
  EXPECT_EQ(dm_follow_up_progress().waiting, 20u);

  ASSERT_TRUE(settled(21));
  EXPECT_EQ(dm_follow_up_progress().most_running, kDmFollowUpsInFlight);
  EXPECT_EQ(dm_follow_up_progress().running, 0u);
  const auto loads = stand_in().requests("chat_api", "/v1/messages");
  ASSERT_EQ(loads.size(), 20u);
  ASSERT_EQ(stand_in().requests("chat_api", "/v1/dm/resolve").size(), 1u);
  // 21 starts, one every kDmFollowUpSpacingMs at the most (a slow machine only spreads them further).
  const double spread_s = loads.back().at("time").get<double>() -
                          stand_in().requests("chat_api", "/v1/dm/resolve")[0].at("time").get<double>();
  EXPECT_GE(spread_s, 20 * (kDmFollowUpSpacingMs - 20) / 1000.0);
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

TEST_F(DmFollowUpQueue, TheQueueAndTheOwedRecordStayBounded) {
  const std::size_t listed = 3 * kDmFollowUpsWaitingMax;
  stand_in().add_fault({{"path", "/v1/messages"}, {"service", "chat_api"}, {"action", "hang"}});
  std::vector<DmFollowUp> follow_ups;
  for (std::size_t n = 0; n < listed; ++n)
    follow_ups.push_back({Kind::resolve_room, "tavikaccountid" + std::to_string(n)});
  queue_dm_follow_ups(follow_ups, std::nullopt);
  queue_dm_follow_ups(pages(0, static_cast<int>(listed)), std::nullopt);
  EXPECT_EQ(dm_follow_up_progress().waiting + dm_follow_up_progress().running, kDmFollowUpsWaitingMax);
  EXPECT_TRUE(owed().empty()) << "no room was left for a page";
  app_client_store::testing::start_fresh_account();

  queue_dm_follow_ups(pages(0, static_cast<int>(listed)), std::nullopt);
  std::vector<std::string> first;
  for (std::size_t n = 0; n < kDmOwedPagesMax; ++n) first.push_back(chat(static_cast<int>(n)));
  EXPECT_EQ(owed(), first);
  EXPECT_EQ(dm_follow_up_progress().waiting + dm_follow_up_progress().running, kDmOwedPagesMax);
  app_client_store::testing::start_fresh_account();

  // A record stored larger by an earlier run is taken up to the bound.
  store::StringListValue stored;
  for (std::size_t n = 0; n < listed; ++n) stored.add_values(chat(static_cast<int>(n)));
  app_client_store::set_value(kDmHistoryOwedKey, stored);
  resume_owed_dm_history();
  EXPECT_EQ(dm_follow_up_progress().waiting + dm_follow_up_progress().running, kDmOwedPagesMax);
  app_client_store::testing::start_fresh_account();
  stand_in().reset();
}

TEST_F(DmFollowUpQueue, SignOutEndsTheRunningLoadsAndForgetsTheQueue) {
  for (int n = 0; n < 12; ++n) seed(n);
  stand_in().add_fault({{"path", "/v1/messages"}, {"service", "chat_api"}, {"action", "hang"}});
  const std::size_t tasks_before = veltra::testing::live_task_count();
  queue_dm_follow_ups(pages(0, 12), std::nullopt);
  ASSERT_TRUE(veltra::testing::run_until(
      [] { return stand_in().requests("chat_api", "/v1/messages").size() == kDmFollowUpsInFlight; },
      std::chrono::seconds(30)));

  app_client_store::testing::start_fresh_account();
  EXPECT_EQ(veltra::testing::live_task_count(), tasks_before);
  EXPECT_EQ(dm_follow_up_progress().waiting, 0u);
  EXPECT_EQ(dm_follow_up_progress().running, 0u);
  EXPECT_TRUE(owed().empty());
  stand_in().reset();
}

}  // namespace
}  // namespace tavik::dm_channels_api
