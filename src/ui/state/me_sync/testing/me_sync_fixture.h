#pragma once
// Tests only: the account fixture, and a tear-down that waits for the
// user-state pull an applied record starts in the background, so it cannot
// reach the next test's stand-in state.

#include "src/ui/chat_messages_api/account/testing/account_test_support.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"

namespace tavik::me_sync {

class MeSyncTest : public api::AccountTest {
 protected:
  void TearDown() override {
    veltra::testing::run_until([] { return !user_state_sync::testing::user_state_pull_running(); },
                               std::chrono::seconds(10));
    api::AccountTest::TearDown();
  }
};

}  // namespace tavik::me_sync
