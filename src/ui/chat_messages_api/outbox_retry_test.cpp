#include "src/ui/chat_messages_api/outbox_retry.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/outbox_drain.h"
#include "src/ui/chat_messages_api/testing/send_path_fixture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::api {
namespace {

using nlohmann::json;

std::string held_nonce(int n) { return fmt::format("{:032x}", n); }

class OutboxRetry : public SendPathTest {
 protected:
  void SetUp() override {
    SendPathTest::SetUp();
    SendPathServices services;
    services.mark_send_refused = [this](std::string_view chat, std::string_view nonce, std::string_view why) {
      refused_.push_back({std::string(chat), std::string(nonce), std::string(why)});
    };
    install_send_path_services(std::move(services));
    // Messages 1 and 2 of one chat, 3 of another, written in that order.
    for (int n : {1, 2, 3}) {
      const std::string channel = n == 3 ? kOtherChannel : kChannel;
      store::OutboxEntry e;
      e.set_nonce(held_nonce(n));
      e.set_channel_id(channel);
      e.set_body(fmt::format("message {}", n));
      e.set_queued_at_ms(n * 100);
      outbox_add(std::move(e));
      wire::ChatMessage row;
      row.set_id(static_cast<std::uint32_t>(n));
      row.set_text(fmt::format("message {}", n));
      row.set_is_outgoing(true);
      row.set_client_nonce(held_nonce(n));
      auto rows = chat_local::load_cached_chat_messages(channel).value_or(std::vector<wire::ChatMessage>{});
      rows.push_back(row);
      chat_local::save_chat_messages_local(channel, std::move(rows));
    }
  }

  // Message 1 answered `status` `count` times.
  static void fail_first(int status, int count) {
    stand_in().add_fault({{"path", "/v1/messages"},
                          {"method", "POST"},
                          {"status", status},
                          {"body_contains", "message 1"},
                          {"count", count}});
  }

  static void drain() { veltra::testing::run_task(drain_outbox(), std::chrono::seconds(30)); }

  // Time goes on a second at a time until `done`, each try's answer awaited.
  bool as_time_goes(const std::function<bool()>& done) {
    for (int second = 0; second < 60 && !done(); ++second) {
      clock_.advance(1000);
      veltra::testing::run_until(done, std::chrono::milliseconds(500));
    }
    return done();
  }

  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (const json& m : accepted()) out.push_back(m.at("body"));
    return out;
  }

  static std::optional<std::string> failure_on_row(int n) {
    for (const auto& m :
         chat_local::load_cached_chat_messages(kChannel).value_or(std::vector<wire::ChatMessage>{})) {
      if (m.client_nonce() == held_nonce(n) && m.has_send_failure()) return m.send_failure();
    }
    return std::nullopt;
  }

  veltra::testing::VirtualClock clock_;
  std::vector<std::vector<std::string>> refused_;
};

TEST(ServerRetryDelay, OneTwoFourEightSecondsThenHeld) {
  std::vector<std::optional<std::int64_t>> delays;
  for (std::uint32_t attempts = 0; attempts <= 6; ++attempts)
    delays.push_back(server_retry_delay_ms(attempts));
  EXPECT_EQ(delays, (std::vector<std::optional<std::int64_t>>{std::nullopt, 1000, 2000, 4000, 8000,
                                                              std::nullopt, std::nullopt}));
}

TEST(NetworkRetryDelay, OneTwoFourSecondsThenLeftToTheLoop) {
  std::vector<std::optional<std::int64_t>> delays;
  for (std::uint32_t attempts = 0; attempts <= 5; ++attempts)
    delays.push_back(network_retry_delay_ms(attempts));
  EXPECT_EQ(delays, (std::vector<std::optional<std::int64_t>>{std::nullopt, 1000, 2000, 4000, std::nullopt,
                                                              std::nullopt}));
}

// The connection is lost under the send of message 1 (and under the one
// retry a keyed send makes by itself). A lost connection ends the pass, as
// it would fail the rest alike; the messages go again within seconds, not at
// the drain loop's next round, in the order they were written.
TEST_F(OutboxRetry, AMessageWhoseConnectionWasLostGoesAgainByItselfAndItsChatKeepsItsOrder) {
  stand_in().add_fault({{"path", "/v1/messages"},
                        {"method", "POST"},
                        {"action", "close"},
                        {"body_contains", "message 1"},
                        {"count", 2}});
  drain();
  const std::int64_t failed_at = clock_.monotonic_ms();
  EXPECT_EQ(sent(), std::vector<std::string>{});
  EXPECT_TRUE(outbox_last_error(held_nonce(1)).value_or("").starts_with("No connection"))
      << outbox_last_error(held_nonce(1)).value_or("none");
  ASSERT_TRUE(as_time_goes([&] { return sent().size() == 3 && outbox_len() == 0; }));
  EXPECT_LE(clock_.monotonic_ms() - failed_at, 3000) << "the first prompt try, not the loop's round";
  EXPECT_EQ(sent(), (std::vector<std::string>{"message 1", "message 2", "message 3"}));
  EXPECT_EQ(failure_on_row(1), std::nullopt);
}

TEST_F(OutboxRetry, AMessageTheServiceFailsAFewTimesGoesByItselfAndItsChatKeepsItsOrder) {
  fail_first(503, 3);
  drain();
  // The other chat does not wait; this chat's second message waits behind the first.
  EXPECT_EQ(sent(), std::vector<std::string>{"message 3"});
  EXPECT_EQ(outbox_last_error(held_nonce(1)), "Server error (HTTP 503)");
  ASSERT_TRUE(as_time_goes([&] { return sent().size() == 3 && outbox_len() == 0; }));
  EXPECT_EQ(sent(), (std::vector<std::string>{"message 3", "message 1", "message 2"}));
  EXPECT_EQ(outbox_len(), 0u);
  EXPECT_EQ(failure_on_row(1), std::nullopt);
  EXPECT_TRUE(refused_.empty());
}

TEST_F(OutboxRetry, AMessageTheServiceAlwaysFailsIsHeldAndMarkedWhileTheChatGoesOnUntilItsUserRetries) {
  fail_first(500, kServerFailureTries);
  drain();
  ASSERT_TRUE(
      as_time_goes([&] { return outbox_entry(held_nonce(1)) && outbox_entry(held_nonce(1))->held(); }));
  EXPECT_EQ(outbox_entry(held_nonce(1))->attempts(), kServerFailureTries);
  // Held, it holds the chat back no more.
  ASSERT_TRUE(as_time_goes([&] { return sent().size() == 2 && !outbox_has(held_nonce(2)); }));
  EXPECT_EQ(sent(), (std::vector<std::string>{"message 3", "message 2"}));
  EXPECT_EQ(failure_on_row(1), "Server error (HTTP 500)");
  EXPECT_EQ(refused_,
            (std::vector<std::vector<std::string>>{{kChannel, held_nonce(1), "Server error (HTTP 500)"}}));

  // A restart keeps it held: no pass sends it.
  veltra::reset_all_global_signals();
  drain();
  clock_.advance(120'000);
  drain();
  EXPECT_TRUE(outbox_entry(held_nonce(1))->held());
  EXPECT_EQ(sent().size(), 2u);

  // Its user sends it again: it goes after what the chat sent meanwhile.
  outbox_release(held_nonce(1));
  EXPECT_FALSE(outbox_entry(held_nonce(1))->held());
  EXPECT_EQ(outbox_entry(held_nonce(1))->attempts(), 0u);
  drain();
  EXPECT_EQ(sent(), (std::vector<std::string>{"message 3", "message 2", "message 1"}));
  EXPECT_EQ(outbox_len(), 0u);
}

}  // namespace
}  // namespace tavik::api
