#pragma once
// Tests only: a stand-in per test suite, the client pointed at it, and a
// fresh store, notice state and send-result mark per test. A task the test
// started in the background must finish within the test: one that outlives it
// writes into the next test's state (or into a fixture already gone).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/send_result.h"
#include "src/ui/chat_messages_api/service_hosts.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "testing/stand_in/harness/stand_in.h"
#include "veltra/testing/run.h"

namespace tavik::api {

class StandInTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_stand_in(); }
  // A suite that needs the stand-in started otherwise calls this from its
  // own SetUpTestSuite.
  static void start_stand_in(std::vector<std::string> arguments = {}) {
    stand_in_ = new tavik::testing::StandIn(std::move(arguments));
  }
  static void TearDownTestSuite() {
    delete stand_in_;
    stand_in_ = nullptr;
  }

  void SetUp() override {
    tasks_at_start_ = veltra::testing::live_task_count();
    app_client_store::testing::start_fresh_account();
    testing::reset_send_result();
    stand_in().reset();
    hosts_.emplace(stand_in().service_hosts());
    sign_in(kToken);
  }

  void TearDown() override {
    const bool settled = veltra::testing::run_until(
        [this] { return veltra::testing::live_task_count() <= tasks_at_start_; }, std::chrono::seconds(30));
    EXPECT_TRUE(settled) << "a background task outlived the test";
    hosts_.reset();
    testing::reset_send_result();
    app_client_store::testing::start_fresh_account();
  }

  static const tavik::testing::StandIn& stand_in() { return *stand_in_; }

  static void sign_in(const std::string& token) {
    local_store::testing::sign_in_as("tavikaccountid7", token);
  }

  template <typename T>
  static T run(veltra::Task<T> task) {
    return veltra::testing::run_task(std::move(task), std::chrono::seconds(30));
  }

  // Points the client elsewhere for the rest of the test.
  void use_hosts(config::ServiceHosts hosts) {
    hosts_.reset();
    hosts_.emplace(std::move(hosts));
  }

  static constexpr const char* kToken = "token-of-seven";
  // {"tavikaccountid":"tavikaccountid7"} as a JWT-shaped token: the stand-in reads the caller from it, so a
  // write that only a chat's members may make goes through as tavikaccountid7's.
  static constexpr const char* kOwnToken = "h.eyJ0YXZpa2FjY291bnRpZCI6InRhdmlrYWNjb3VudGlkNyJ9.s";

 private:
  static inline tavik::testing::StandIn* stand_in_ = nullptr;
  std::optional<testing::ScopedServiceHosts> hosts_;
  std::size_t tasks_at_start_ = 0;
};

}  // namespace tavik::api
