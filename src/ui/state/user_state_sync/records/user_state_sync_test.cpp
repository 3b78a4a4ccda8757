// The push and the pull against the stand-in, on the virtual clock.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/session_epoch.h"
#include "src/ui/birthday/birthday.h"
#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/contact_card/friend_state/critical_allowed_peers.h"
#include "src/ui/contact_card/friend_state/incoming_requests.h"
#include "src/ui/contact_card/friend_state/reported_users.h"
#include "src/ui/contacts/contact_sources/contact_sources.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/nearby_visibility/nearby_visibility.h"
#include "src/ui/state/user_state_sync/records/user_state_records.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "src/ui/state/user_state_sync/user_state_push.h"
#include "src/ui/state/user_state_sync/user_state_records_hooks.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"
#include "wire/account_state_codec.h"
#include "wire/outbound_frames.h"
#include "wire/wire_frame_codec.h"

namespace tavik::user_state_sync {
namespace {

using api::testing::base64_of;
using api::testing::recorded_body;

class UserStateSync : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    // Without these hooks a due push would end before its request and a pull would only mark the
    // state hydrated.
    install_user_state_records();
    (void)wire::take_outbound_frames();
    seed_server(wire::UserStateSnapshot());
    stand_in().put_state(std::string("me-read-state/") + kToken, {{"text", "{}"}});
    stand_in().put_state(std::string("me-chat-view/") + kToken, {{"text", "{}"}});
  }

  void TearDown() override {
    // Signed out, nothing waits on the clock any more: the pull's retries and
    // a rescheduled push end with the account.
    app_client_store::remove_value(local_store::kAccountSessionKey);
    // The key goes first: work that wakes to the new epoch then finds nobody signed in and stops.
    // With the key still there the bump would look like a token renewal, which pulls or schedules
    // again.
    models::bump_session_epoch();
    // Each round covers the longest retry wait, kPullRetryMaxMs, and then lets a request still
    // running come to its end.
    for (int i = 0; i < 4; ++i) {
      clock_.advance(60'000);
      veltra::testing::run_until([] { return !testing::user_state_pull_running(); });
    }
    // The hooks outlast the account and the fixture, so they are emptied by hand once the base is
    // done.
    StandInTest::TearDown();
    install_user_state_record_hooks({});
    (void)wire::take_outbound_frames();
  }

  static void seed_server(const wire::UserStateSnapshot& snapshot) {
    stand_in().put_state(std::string("user-state/") + kToken,
                         {{"body_base64", base64_of(wire::encode_user_state_snapshot(snapshot))}});
  }

  // GET and POST share one path, so the method tells pulls from pushes.
  static std::vector<nlohmann::json> requests(const char* method) {
    std::vector<nlohmann::json> found;
    for (const auto& request : stand_in().requests("chat_api", "/v1/me/state"))
      if (request.at("method") == method) found.push_back(request);
    return found;
  }
  static std::size_t posts() { return requests("POST").size(); }
  static std::size_t gets() { return requests("GET").size(); }
  // Throws when there is no such POST yet, so wait_for_posts() comes first.
  static wire::UserStateSnapshot pushed(std::size_t index) {
    return recorded_body<wire::UserStateSnapshot>(requests("POST").at(index));
  }

  // The UserStateChanged frames queued so far.
  int notices() {
    // Taking the frames empties the queue, so the count is kept in notices_ and the result is the
    // total since the test began. That makes it fit for a condition that is polled.
    for (const std::string& frame : wire::take_outbound_frames()) {
      // The message starts after the first four bytes; substr throws on a frame shorter than that.
      auto decoded = wire::decode_wire_frame(std::string_view(frame).substr(4));
      if (decoded && decoded->has_user_state_changed()) ++notices_;
    }
    return notices_;
  }

  // Waits for the exact count, so one POST too many fails as well. A POST may be recorded before
  // its answer is handled: what follows from the answer needs a wait of its own.
  void wait_for_posts(std::size_t count) {
    ASSERT_TRUE(veltra::testing::run_until([&] { return posts() == count; })) << "POSTs: " << posts();
  }
  // A retry that is still waiting does not count as running, so this returns between two attempts.
  void settle_pulls() {
    ASSERT_TRUE(veltra::testing::run_until([] { return !testing::user_state_pull_running(); }));
  }
  // Unlike setting the flag by hand, this also records that a pull was applied, which the grace
  // timer asks for.
  void hydrate() {
    start_user_state_hydrate();
    ASSERT_TRUE(veltra::testing::run_until([] { return USER_STATE_HYDRATED.peek(); }));
  }

  veltra::testing::VirtualClock clock_;
  int notices_ = 0;
};

TEST_F(UserStateSync, TenChangesWithinTheWaitGoAsOnePushOfAllTen) {
  USER_STATE_HYDRATED.set(true);
  // One change for each value checked below.
  const std::vector<std::function<void()>> changes = {
      [] { app_switches::DISCOVER_EMAIL.set(true); },
      [] { app_switches::DISCOVER_USERNAME.set(true); },
      [] {
        local_store::store_put_bool("app.nearby.visible", true);
        app::NEARBY_VISIBLE.set(true);
      },
      [] { birthday::PROFILE_BIRTHDAY.set("2001-02-03"); },
      [] { pin_gate::OCD_GATE_SIGNALS.app_lock.set(true); },
      [] { pin_gate::save_ocd_pin_hash("hash"); },
      [] { friend_state::REPORTED_USERS.set({"r"}); },
      [] { friend_state::CRITICAL_ALLOWED_PEERS.set({"p"}); },
      [] { friend_state::HANDLED_FRIEND_REQUESTS.set({"n"}); },
      [] {
        contacts::save_contact_sources({{"a", "b"}});
      },
  };
  // The changes fall at 0, 10, ... 90 ms. The first call starts the wait; the other nine find a
  // push scheduled and return.
  for (const auto& change : changes) {
    change();
    schedule_user_state_push();
    clock_.advance(10);
  }
  // The loop used 100 ms and this adds 99, which stops at 199, one short of the push.
  clock_.advance(kUserStatePushDelayMs - 100 - 1);
  veltra::testing::run_until_idle();
  EXPECT_EQ(posts(), 0u);
  clock_.advance(1);
  wait_for_posts(1);
  // The snapshot is encoded after the wait, so even the change made at 90 ms is in it.
  const wire::UserStateSnapshot sent = pushed(0);
  EXPECT_TRUE(sent.allow_email_search());
  EXPECT_TRUE(sent.allow_username_search());
  EXPECT_TRUE(sent.nearby_visible());
  EXPECT_EQ(sent.profile_birthday_full(), "2001-02-03");
  EXPECT_TRUE(sent.ocd_gates().at("app_lock"));
  EXPECT_EQ(sent.ocd_pin_hash(), "hash");
  EXPECT_EQ(sent.reported_users_by_tavikaccountid(0), "r");
  EXPECT_EQ(sent.critical_allowed_peers_by_tavikaccountid(0), "p");
  EXPECT_EQ(sent.handled_friend_requests(0), "n");
  EXPECT_EQ(sent.profile_sources().at("a"), "b");
  EXPECT_EQ(api::StandInTest::stand_in().header(requests("POST").at(0), "content-type"),
            "application/x-protobuf");
  ASSERT_TRUE(veltra::testing::run_until([&] { return notices() == 1; }));

  clock_.advance(5'000);
  veltra::testing::run_until_idle();
  EXPECT_EQ(posts(), 1u);
}

TEST_F(UserStateSync, AChangeBeforeThePullIsPushedRightAfterThePullApplies) {
  app_switches::DISCOVER_EMAIL.set(true);
  // Not hydrated, so this only marks the push owed; no timer starts, however long the clock runs.
  schedule_user_state_push();
  clock_.advance(5'000);
  veltra::testing::run_until_idle();
  EXPECT_EQ(posts(), 0u);

  hydrate();
  // The applied pull flushes the owed push, which then waits its full 200 ms.
  clock_.advance(kUserStatePushDelayMs);
  wait_for_posts(1);
  // The server's snapshot was empty, so the local value has to survive the merge to be sent.
  EXPECT_TRUE(pushed(0).allow_email_search());
  EXPECT_EQ(gets(), 1u);
}

TEST_F(UserStateSync, AFailedPushSendsNoNoticeAndTheNextFlushSendsItAgain) {
  USER_STATE_HYDRATED.set(true);
  stand_in().add_fault(
      {{"service", "chat_api"}, {"method", "POST"}, {"path", "/v1/me/state"}, {"status", 500}, {"count", 1}});
  schedule_user_state_push();
  clock_.advance(kUserStatePushDelayMs);
  wait_for_posts(1);
  // The push becomes owed when the 500 is handled, not when the POST is recorded.
  ASSERT_TRUE(veltra::testing::run_until([] { return testing::user_state_push_owed(); }));
  EXPECT_EQ(notices(), 0);

  // A failed push does not schedule itself again; the flush clears the debt and starts a new wait.
  flush_deferred_user_state_push();
  clock_.advance(kUserStatePushDelayMs);
  wait_for_posts(2);
  ASSERT_TRUE(veltra::testing::run_until([&] { return notices() == 1; }));
  EXPECT_FALSE(testing::user_state_push_owed());
}

TEST_F(UserStateSync, ATokenRenewalKeepsThePushAndASignOutDropsIt) {
  USER_STATE_HYDRATED.set(true);
  // Renewed during the wait: pushed after a wait of its own.
  schedule_user_state_push();
  clock_.advance(100);
  models::bump_session_epoch();
  // At 200 ms the first push wakes to a stale epoch but the same account and schedules another,
  // which goes out at 400 ms.
  clock_.advance(100);
  clock_.advance(kUserStatePushDelayMs);
  wait_for_posts(1);

  // Renewed while the request runs, and the request failed: owed.
  stand_in().add_fault({{"service", "chat_api"},
                        {"method", "POST"},
                        {"path", "/v1/me/state"},
                        {"status", 500},
                        {"delay_ms", 300},
                        {"count", 1}});
  schedule_user_state_push();
  clock_.advance(kUserStatePushDelayMs);
  wait_for_posts(2);
  // The 300 ms delay keeps the request open here. The account is unchanged, so the failure still
  // counts.
  models::bump_session_epoch();
  ASSERT_TRUE(veltra::testing::run_until([] { return testing::user_state_push_owed(); }));

  // Signed out during the wait: nothing is sent and nothing is owed.
  flush_deferred_user_state_push();
  clock_.advance(100);
  // Removing the key is what makes this a sign-out; the bump alone would be another renewal.
  app_client_store::remove_value(local_store::kAccountSessionKey);
  models::bump_session_epoch();
  clock_.advance(5'000);
  veltra::testing::run_until_idle();
  EXPECT_EQ(posts(), 2u);
  // The flush had cleared the debt, and a push dropped for a sign-out does not set it again.
  EXPECT_FALSE(testing::user_state_push_owed());
}

TEST_F(UserStateSync, AFailedRePullLetsPushesThroughAfterTheGraceTimeOnceAPullWasApplied) {
  // This applied pull is what later lets the grace timer release pushes.
  hydrate();
  stand_in().add_fault(
      {{"service", "chat_api"}, {"method", "GET"}, {"path", "/v1/me/state"}, {"status", 500}});
  user_state_sync_effect();  // the server said the state changed
  EXPECT_FALSE(USER_STATE_HYDRATED.peek());
  // With a pull already applied, the failure arms no retry.
  settle_pulls();
  schedule_user_state_push();
  clock_.advance(kHydrateGraceMs - 1);
  veltra::testing::run_until_idle();
  EXPECT_FALSE(USER_STATE_HYDRATED.peek());
  EXPECT_EQ(posts(), 0u);
  // At 8,000 ms the timer sets the flag and flushes the push, which goes out 200 ms later.
  clock_.advance(1);
  EXPECT_TRUE(USER_STATE_HYDRATED.peek());
  clock_.advance(kUserStatePushDelayMs);
  wait_for_posts(1);
  EXPECT_EQ(gets(), 2u) << "a failed re-pull is not retried";
}

TEST_F(UserStateSync, WithoutAnAppliedPullNothingIsReleasedAndThePullIsRetried) {
  stand_in().add_fault(
      {{"service", "chat_api"}, {"method", "GET"}, {"path", "/v1/me/state"}, {"status", 500}});
  schedule_user_state_push();
  user_state_sync_effect();
  ASSERT_TRUE(veltra::testing::run_until([] { return gets() == 1; }));
  // The retry is armed only once the failure is handled; moving the clock earlier would shift its
  // start.
  settle_pulls();
  // Retried after 2 s, then 4 s later; the grace time releases nothing.
  clock_.advance(kPullRetryFirstMs);
  ASSERT_TRUE(veltra::testing::run_until([] { return gets() == 2; }));
  settle_pulls();
  // The delay has doubled to 4 s, so the third GET comes at 6 s.
  clock_.advance(2 * kPullRetryFirstMs);
  ASSERT_TRUE(veltra::testing::run_until([] { return gets() == 3; }));
  settle_pulls();
  // 8 s less the 6 s already spent: the timer ends at 8 s and finds no applied pull.
  clock_.advance(kHydrateGraceMs - 3 * kPullRetryFirstMs);  // the grace time is over
  EXPECT_FALSE(USER_STATE_HYDRATED.peek());
  EXPECT_EQ(posts(), 0u);

  // Once the server answers, the next retry (8 s after the third) applies
  // and the push goes.
  stand_in().reset();
  // The reset also cleared the recorded requests, so counts restart at 0. The third GET was at 6
  // s, the next is due at 14 s, and the clock stands at 8 s.
  clock_.advance(6'000 - 1);
  veltra::testing::run_until_idle();
  EXPECT_EQ(gets(), 0u);
  clock_.advance(1);
  ASSERT_TRUE(veltra::testing::run_until([] { return gets() == 1; }));
  ASSERT_TRUE(veltra::testing::run_until([] { return USER_STATE_HYDRATED.peek(); }));
  clock_.advance(kUserStatePushDelayMs);
  wait_for_posts(1);
}

}  // namespace
}  // namespace tavik::user_state_sync
