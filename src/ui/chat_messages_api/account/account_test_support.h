#pragma once
// Tests only: the stand-in fixture signed in as tavikaccountid7 with a token
// the stand-in reads that account from and a page that records scripts.

#include <nlohmann/json.hpp>
#include <string>

#include "src/ui/app/user_state_sync/user_state_hydrate.h"
#include "src/ui/chat_messages_api/stand_in_fixture.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/document.h"

namespace tavik::api {

// {"tavikaccountid":"tavikaccountid7"} as a JWT-shaped token.
inline constexpr const char* kOwnToken = "h.eyJ0YXZpa2FjY291bnRpZCI6InRhdmlrYWNjb3VudGlkNyJ9.s";

class AccountTest : public StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    sign_in(kOwnToken);
  }
  void TearDown() override {
    // fetch_me starts the user-state pull in the background; it must not
    // reach the next test's stand-in state.
    veltra::testing::run_until([] { return !user_state_sync::testing::user_state_pull_running(); },
                               std::chrono::seconds(10));
    StandInTest::TearDown();
  }

  static nlohmann::json recorded(std::string_view path) { return stand_in().requests("chat_api", path); }

  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_{page_};
};

}  // namespace tavik::api
