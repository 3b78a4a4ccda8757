#include "src/ui/state/identity/session_tasks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/testing/reset_store.h"
#include "src/models/session_epoch.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/latch.h"
#include "veltra/testing/run.h"

namespace tavik::identity {
namespace {

using local_store::testing::sign_in_as;

class SessionTasks : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override {
    end_tasks_of_ended_sessions();
    app_client_store::testing::reset_store();
  }

  // A task that writes `name` into `wrote` once `go` is set.
  void start(std::shared_ptr<veltra::Latch> go, std::string name) {
    spawn_for_session([go, name, wrote = &wrote_]() -> veltra::Task<void> {
      co_await go->wait();
      wrote->push_back(name);
    });
  }

  std::vector<std::string> wrote_;
};

void sign_out() {
  app_client_store::remove_value(local_store::kAccountSessionKey);
  models::count_session_end();
  models::bump_session_epoch();
}

TEST_F(SessionTasks, ATaskEndsWithItsSessionAndNothingAfterItRunsEvenWhenTheSameAccountReturns) {
  sign_in_as("tavikaccountid7", "t");
  auto held = std::make_shared<veltra::Latch>();
  start(held, "first session");
  veltra::testing::run_until_idle();

  sign_out();
  sign_in_as("tavikaccountid7", "t");
  models::bump_session_epoch();
  auto next = std::make_shared<veltra::Latch>();
  start(next, "second session");
  held->set();
  next->set();
  veltra::testing::run_until_idle();
  EXPECT_EQ(wrote_, std::vector<std::string>{"second session"});
}

TEST_F(SessionTasks, ARenewalOfTheSameSessionKeepsItsTasks) {
  sign_in_as("tavikaccountid7", "t");
  auto held = std::make_shared<veltra::Latch>();
  start(held, "before the renewal");
  veltra::testing::run_until_idle();
  sign_in_as("tavikaccountid7", "renewed");
  models::bump_session_epoch();
  start(held, "after the renewal");
  held->set();
  veltra::testing::run_until_idle();
  EXPECT_THAT(wrote_, ::testing::UnorderedElementsAre("before the renewal", "after the renewal"));
}

TEST_F(SessionTasks, AnotherAccountsSignInOrABanEndsTheTasksAsTheSessionEnds) {
  // store_session counts the end before it wipes the previous account's
  // state: the tasks must be gone by then, not at the later bump.
  sign_in_as("tavikaccountid7", "t");
  auto held = std::make_shared<veltra::Latch>();
  start(held, "A");
  veltra::testing::run_until_idle();
  models::count_session_end();
  held->set();
  veltra::testing::run_until_idle();
  EXPECT_TRUE(wrote_.empty());

  // Spawned while signed out, a task is no session's: a sign-in leaves it
  // to finish (it clears what it set, and no reset follows a sign-in).
  sign_out();
  auto signed_out = std::make_shared<veltra::Latch>();
  start(signed_out, "signed out");
  veltra::testing::run_until_idle();
  sign_in_as("tavikaccountid9", "t");
  models::bump_session_epoch();
  signed_out->set();
  veltra::testing::run_until_idle();
  EXPECT_EQ(wrote_, std::vector<std::string>{"signed out"});
}

TEST_F(SessionTasks, ATaskThatEndsItsOwnSessionStopsAtItsNextSuspension) {
  sign_in_as("tavikaccountid7", "t");
  auto after = std::make_shared<veltra::Latch>();
  spawn_for_session([after, wrote = &wrote_]() -> veltra::Task<void> {
    wrote->push_back("before");
    sign_out();
    wrote->push_back("same turn");
    co_await after->wait();
    wrote->push_back("after");
  });
  veltra::testing::run_until_idle();
  after->set();
  veltra::testing::run_until_idle();
  EXPECT_EQ(wrote_, (std::vector<std::string>{"before", "same turn"}));
}

}  // namespace
}  // namespace tavik::identity
