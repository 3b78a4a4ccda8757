#pragma once
// Tests only: the stand-in fixture with the send path's own state fresh per
// test, toasts collected, and the stand-in's accepted messages at hand.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/outbox_media.h"
#include "src/ui/chat_messages_api/send_chat.h"
#include "src/ui/chat_messages_api/send_path_services.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"

namespace tavik::api {

class SendPathTest : public StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    // The stand-in keeps accepted messages per account for the whole suite:
    // each test signs in with a token (the stand-in's account) of its own.
    token_ = "send-path-token-" + std::to_string(++tests_started_);
    sign_in(token_);
    reset_send_path();
    SendPathServices services;
    services.show_toast = [this](std::string_view text) { toasts_.emplace_back(text); };
    install_send_path_services(std::move(services));
  }

  void TearDown() override {
    reset_send_path();
    StandInTest::TearDown();
  }

  // The installed services; the send path's own state resets with the account.
  static void reset_send_path() {
    testing::reset_send_path_services();
    testing::reset_outbox_media_backend();
  }

  // Messages the stand-in accepted from this test's account, oldest first.
  nlohmann::json accepted() const {
    nlohmann::json mine = nlohmann::json::array();
    for (const nlohmann::json& m : stand_in().get_state("sent-messages").at("messages")) {
      if (m.at("account") == token_) mine.push_back(m);
    }
    return mine;
  }

  static constexpr const char* kChannel = "8f14e45f-ceea-467f-a0e6-3a5c1b2d9e01";
  static constexpr const char* kOtherChannel = "c9f0f895-fb98-4b91-9a3c-2d1e0f4a5b6c";
  std::vector<std::string> toasts_;
  std::string token_;

 private:
  static inline int tests_started_ = 0;
};

}  // namespace tavik::api
