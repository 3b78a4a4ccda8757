// Fault injection: connections dropped at random (before the service reads a
// send, and after it accepted one) and two restarts of the program's store,
// yet every message reaches the service exactly once.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>

#include "client_store/init.h"
#include "client_store/store_tasks.h"
#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/outbox_drain.h"
#include "src/ui/chat_messages_api/testing/send_path_fixture.h"

namespace tavik::api {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ExactlyOnce : public SendPathTest {
 protected:
  void SetUp() override {
    SendPathTest::SetUp();
    char pattern[] = "/tmp/tavik-send-test-XXXXXX";
    dir_ = mkdtemp(pattern);
    setenv("TAVIK_DATA_DIR", dir_.c_str(), 1);
    start_program();
    sign_in(token_);
  }

  void TearDown() override {
    SendPathTest::TearDown();
    unsetenv("TAVIK_DATA_DIR");
    fs::remove_all(dir_);
  }

  // What a start of the program does for the send path: open and load the
  // store, then read the outbox from it.
  static void start_program() {
    app_client_store::init("app-chat-store");
    veltra::testing::run_task(app_client_store::hydrate_store());
    veltra::reset_all_global_signals();
  }

  // A normal exit (the final flush) and a new start: only what reached the
  // database is left; the in-flight and blocked sets are gone.
  static void restart_program() {
    ASSERT_TRUE(app_client_store::flush_now());
    app_client_store::testing::start_fresh_account();
    reset_send_path();
    start_program();
  }

  fs::path dir_;
};

TEST_F(ExactlyOnce, TwoHundredSendsThroughDroppedConnectionsAndTwoRestarts) {
  std::mt19937 random(20261212);
  std::bernoulli_distribution drop_before(0.25);
  std::bernoulli_distribution drop_answer(0.15);
  std::map<std::string, std::string> sent;  // nonce -> body
  int failed_sends = 0;

  for (int i = 0; i < 200; ++i) {
    if (i == 70 || i == 140) restart_program();
    if (drop_before(random)) {
      // Lost on the client's one retry as well.
      stand_in().add_fault({{"path", "/v1/messages"}, {"method", "POST"}, {"action", "close"}, {"count", 2}});
    } else if (drop_answer(random)) {
      stand_in().put_state("sent-messages/drop-answers", {{"count", 1}});
    }
    const std::string nonce = new_client_nonce();
    const std::string body = fmt::format("message {}", i);
    sent[nonce] = body;
    auto result = veltra::testing::run_task(send_chat_kind(kChannel, body, std::nullopt, std::nullopt, nonce),
                                            std::chrono::seconds(30));
    if (!result) {
      ++failed_sends;
      EXPECT_EQ(result.error(), SendChatError::of(SendChatError::Kind::Network)) << i;
      EXPECT_TRUE(outbox_has(nonce)) << i;
    }
    if (i % 10 == 9) veltra::testing::run_task(drain_outbox(), std::chrono::seconds(60));
  }
  EXPECT_GT(failed_sends, 20) << "the faults took effect";

  // The network is back: the outbox loop's passes empty the outbox.
  stand_in().reset();
  stand_in().put_state("sent-messages/drop-answers", {{"count", 0}});
  for (int pass = 0; pass < 10 && outbox_len() > 0; ++pass) {
    veltra::testing::run_task(drain_outbox(), std::chrono::seconds(60));
  }
  EXPECT_EQ(outbox_len(), 0u);

  // The service keeps one message per nonce, so its list alone cannot show a
  // double send: count the sends as they arrived. A nonce may come again only
  // after its answer was lost; once the client saw it accepted, never.
  const json messages = accepted();
  std::map<std::string, std::string> received;
  for (const json& m : messages) {
    received[m.at("client_nonce")] = m.at("body");
    EXPECT_EQ(m.at("channel_id"), kChannel);
  }
  EXPECT_EQ(received, sent);
  std::map<std::string, int> answered;
  for (const json& a : stand_in().get_state("sent-messages").at("arrivals")) {
    if (a.at("account") != token_) continue;
    const std::string nonce = a.at("client_nonce");
    EXPECT_EQ(a.at("body"), sent[nonce]) << nonce;
    if (a.at("answered").get<bool>()) ++answered[nonce];
  }
  for (const auto& [nonce, body] : sent) {
    EXPECT_EQ(answered[nonce], 1) << "accepted twice or never: " << body;
  }

  // Some messages were sent more than once and kept once by their nonce.
  const json sends = stand_in().get_state("sent-messages").at("sends_by_nonce");
  int resent = 0;
  for (const auto& [nonce, count] : sent) {
    if (sends.contains(nonce) && sends.at(nonce).get<int>() > 1) ++resent;
  }
  EXPECT_GT(resent, 0);
}

}  // namespace
}  // namespace tavik::api
