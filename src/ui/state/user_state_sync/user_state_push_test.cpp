/*
 * Checks on a virtual clock when a push comes due, is owed or is dropped, with no server behind
 * it. The tests install no encode hook, so they watch the count of pushes whose wait ended in a
 * current session, not requests. That count and the debt belong to the account's state, which is
 * made fresh around each test.
 */
#include "src/ui/state/user_state_sync/user_state_push.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/models/session_epoch.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::user_state_sync {
namespace {

using testing::user_state_pushes_due;

class UserStatePush : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override {
    clock_.advance(1'000);  // no push left waiting for the next test
    app_client_store::testing::start_fresh_account();
  }
  void advance(std::int64_t ms) { clock_.advance(ms); }

  veltra::testing::VirtualClock clock_;
};

TEST_F(UserStatePush, ChangesWithinTheWaitGoInOnePushDueAtTheEndOfIt) {
  USER_STATE_HYDRATED.set(true);
  for (int i = 0; i < 10; ++i) {
    schedule_user_state_push();
    advance(10);
  }
  // 100 ms went by in the loop and 99 more make 199; the push is due at 200.
  advance(kUserStatePushDelayMs - 100 - 1);
  EXPECT_EQ(user_state_pushes_due(), 0u);
  advance(1);
  EXPECT_EQ(user_state_pushes_due(), 1u);

  // The wait is over: the next change starts a new push.
  schedule_user_state_push();
  advance(kUserStatePushDelayMs);
  EXPECT_EQ(user_state_pushes_due(), 2u);
  advance(5'000);
  EXPECT_EQ(user_state_pushes_due(), 2u);
}

TEST_F(UserStatePush, ARequestBeforeThePullIsOwedAndSentOnceTheStateIsHydrated) {
  schedule_user_state_push();
  schedule_user_state_push();
  advance(5'000);
  EXPECT_EQ(user_state_pushes_due(), 0u);

  // The flag has to be up before the flush: otherwise the flush would only mark the push owed
  // again.
  USER_STATE_HYDRATED.set(true);
  flush_deferred_user_state_push();
  flush_deferred_user_state_push();  // owed once, flushed once
  advance(kUserStatePushDelayMs);
  EXPECT_EQ(user_state_pushes_due(), 1u);

  flush_deferred_user_state_push();  // nothing owed any more
  advance(kUserStatePushDelayMs);
  EXPECT_EQ(user_state_pushes_due(), 1u);
}

TEST_F(UserStatePush, APushWhoseSessionChangedDuringTheWaitIsDroppedAndNotOwed) {
  USER_STATE_HYDRATED.set(true);
  schedule_user_state_push();
  advance(100);
  // Nobody is signed in here, so the push carries an empty account and cannot pass for a renewed
  // one; it ends without being scheduled again.
  models::bump_session_epoch();  // a token refresh, a sign-in or a sign-out
  advance(100);
  EXPECT_EQ(user_state_pushes_due(), 0u);
  flush_deferred_user_state_push();
  advance(kUserStatePushDelayMs);
  EXPECT_EQ(user_state_pushes_due(), 0u);

  schedule_user_state_push();  // the next change pushes as usual
  advance(kUserStatePushDelayMs);
  EXPECT_EQ(user_state_pushes_due(), 1u);
}

TEST_F(UserStatePush, WhatWasOwedDoesNotReachTheNextAccount) {
  schedule_user_state_push();
  // The reset replaces the push state, debt included, so the flush below finds nothing to send.
  app_client_store::testing::start_fresh_account();
  USER_STATE_HYDRATED.set(true);
  flush_deferred_user_state_push();
  advance(kUserStatePushDelayMs);
  EXPECT_EQ(user_state_pushes_due(), 0u);
}

}  // namespace
}  // namespace tavik::user_state_sync
