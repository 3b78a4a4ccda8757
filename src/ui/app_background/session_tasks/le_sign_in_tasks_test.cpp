#include "src/ui/app_background/session_tasks/le_sign_in_tasks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/app_background/le_boot_tasks/le_persistence.h"
#include "src/ui/chat_messages_api/proto/me_records.pb.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/run.h"

namespace tavik::session_tasks {
namespace {

using local_store::get_bool_value;
using local_store::kLeInspectingKey;
using local_store::kLeLoginPendingKey;
using local_store::kLeSessionActiveKey;
using nlohmann::json;

// Starts signed out, against a stand-in whose Law Enforcement sign-in
// succeeds unless a test says otherwise.
class LeSignIn : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    app_client_store::testing::start_fresh_account();
    // Both endpoints go back to accepting, whatever an earlier test put there.
    stand_in().put_state("le-login", json::object());
    stand_in().put_state("le/inspect-start", json::object());
  }

  static void store_session() { sign_in(kToken); }
  static void refuse_le_login() { stand_in().put_state("le-login", {{"ok", false}}); }
  // Runs the resume with the answer of `held` delayed, and `meanwhile` once
  // that request went out.
  static void resume_while_held(const std::string& held, const std::function<void()>& meanwhile) {
    // Only the first request to `held` is delayed. The 400 ms leave room to notice the request and
    // run `meanwhile` while the task is still suspended in its await.
    stand_in().add_fault(
        {{"service", "chat_api"}, {"path", held}, {"action", "delay"}, {"delay_ms", 400}, {"count", 1}});
    veltra::TaskScope scope;
    bool done = false;
    scope.spawn([&]() -> veltra::Task<void> {
      co_await resume_le_session_on_boot();
      done = true;
    });
    // Waiting for the request itself, not for a fixed time, proves that the task has passed its
    // first checks before the state is changed.
    ASSERT_TRUE(veltra::testing::run_until([&] { return !stand_in().requests("chat_api", held).empty(); }));
    meanwhile();
    // The task writes to `done`, a local captured by reference, so the helper waits for its end
    // before it returns.
    ASSERT_TRUE(veltra::testing::run_until([&] { return done; }));
  }
  static std::size_t le_logins() { return stand_in().requests("chat_api", "/v1/le/login").size(); }
  // Stores an account record without a session, the second way in which an account can be known.
  static void store_cached_me() {
    api::MeResp me;
    me.set_tavikaccountid("tavikaccountid7");
    app_client_store::set_value(local_store::kMeCacheKey, me);
  }
};

TEST_F(LeSignIn, APendingSignInThatSucceedsTurnsTheModeOn) {
  store_session();
  le_boot_tasks::save_le_login_pending(true);
  run(complete_le_login_pending());
  EXPECT_EQ(le_logins(), 1u);
  // The request must carry the protobuf content type even though its body is empty.
  const auto request = stand_in().requests("chat_api", "/v1/le/login").at(0);
  EXPECT_EQ(tavik::testing::StandIn::header(request, "content-type"), "application/x-protobuf");
  EXPECT_EQ(request.at("body_base64"), "");
  EXPECT_TRUE(le_mode::LE_SESSION_ACTIVE.peek());
  // The mode is checked in the store as well as in the signal: setting the signal is also expected
  // to persist it.
  EXPECT_EQ(get_bool_value(kLeSessionActiveKey), true);
  EXPECT_EQ(get_bool_value(kLeLoginPendingKey), false);
}

TEST_F(LeSignIn, AFailedSignInOnlyClearsThePendingFlag) {
  // 200 stands for an answer that arrives with ok false; 500 and 403 are failures of the request
  // itself. All three must end alike.
  for (int status : {200, 500, 403}) {
    // A fresh account for each status, so a value stored in one round cannot satisfy the checks of
    // the next.
    app_client_store::testing::start_fresh_account();
    store_session();
    stand_in().reset();
    if (status == 200) {
      refuse_le_login();  // ok false
    } else {
      stand_in().add_fault(
          {{"service", "chat_api"}, {"path", "/v1/le/login"}, {"status", status}, {"count", 1}});
    }
    le_boot_tasks::save_le_login_pending(true);
    run(complete_le_login_pending());
    EXPECT_EQ(get_bool_value(kLeLoginPendingKey), false) << status;
    EXPECT_FALSE(le_mode::LE_SESSION_ACTIVE.peek()) << status;
    // Compared with true, not false, because a mode that was never switched on may have no stored
    // value at all.
    EXPECT_NE(get_bool_value(kLeSessionActiveKey), true) << status;
    // Undoes the refusal of the 200 round, so that the later rounds fail through their status
    // alone.
    stand_in().put_state("le-login", json::object());
  }
}

// Covers the second look at the pending flag, the one that comes after the await.
TEST_F(LeSignIn, APendingFlagClearedWhileTheSignInRanLeavesTheModeOff) {
  store_session();
  // The delayed answer is a success, so nothing but the cleared flag can keep the mode off.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/le/login"},
                        {"status", 200},
                        {"content_type", "application/x-protobuf"},
                        {"body_base64", "CAE="},  // ok: true
                        {"delay_ms", 300},
                        {"count", 1}});
  le_boot_tasks::save_le_login_pending(true);
  veltra::TaskScope scope;
  bool done = false;
  scope.spawn([&]() -> veltra::Task<void> {
    co_await complete_le_login_pending();
    done = true;
  });
  ASSERT_TRUE(veltra::testing::run_until([] { return le_logins() == 1; }));
  le_boot_tasks::save_le_login_pending(false);  // the user left the Law Enforcement sign-in
  ASSERT_TRUE(veltra::testing::run_until([&] { return done; }));
  EXPECT_FALSE(le_mode::LE_SESSION_ACTIVE.peek());
  EXPECT_EQ(get_bool_value(kLeLoginPendingKey), false);
}

TEST_F(LeSignIn, APendingSignInWaitsForAnAccountThenEndsAsAnOrdinaryAccount) {
  // `account` says whether the prepared state should count as a known account, and so whether the
  // sign-in is tried and the flag lowered.
  struct Case {
    const char* name;
    void (*prepare)();
    bool account;
  } cases[] = {
      {"no session, no record", [] {}, false},
      {"signed out after a ban, record kept",
       [] {
         store_session();
         store_cached_me();
         // The session and the cached record are both present in this case; the signed-out mark
         // alone must make them count as no account.
         local_store::put_string_value(local_store::kSignedOutAtKey, "1767225600000");
       },
       false},
      {"a session", store_session, true},
      {"only the cached record", store_cached_me, true},
  };
  // With the sign-in refused, the cases that have an account end with the mode off too, so the
  // stored flag is what tells the two groups apart.
  refuse_le_login();
  for (const Case& c : cases) {
    app_client_store::testing::start_fresh_account();
    c.prepare();
    le_boot_tasks::save_le_login_pending(true);
    run(complete_le_login_pending());
    // Without an account the flag waits for the next session change; with
    // one the sign-in runs, fails and only clears the flag.
    EXPECT_EQ(get_bool_value(kLeLoginPendingKey), !c.account) << c.name;
    EXPECT_FALSE(le_mode::LE_SESSION_ACTIVE.peek()) << c.name;
    EXPECT_NE(get_bool_value(kLeSessionActiveKey), true) << c.name;
  }
}

TEST_F(LeSignIn, NoPendingSignInChangesNothing) {
  store_session();
  run(complete_le_login_pending());
  // The key stays absent, not false: the task returns before it stores anything.
  EXPECT_EQ(get_bool_value(kLeLoginPendingKey), std::nullopt);
  EXPECT_FALSE(le_mode::LE_SESSION_ACTIVE.peek());
}

TEST_F(LeSignIn, AResumedModeIsKeptWhenTheSignInSucceeds) {
  store_session();
  // Only the mode is on and no target is set, so the task stops after the access check.
  le_mode::LE_SESSION_ACTIVE.set(true);
  run(resume_le_session_on_boot());
  EXPECT_EQ(le_logins(), 1u);
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/le/inspect/start").empty()) << "no target, no restart";
  EXPECT_TRUE(le_mode::LE_SESSION_ACTIVE.peek());
  EXPECT_FALSE(ui_flags::SIGN_IN_SCREEN_REQUEST.peek());
}

// The pointers go straight into protobuf string setters, so none may be null; an absent username
// is passed as "".
store::LeInspectionState inspection(const char* account, const char* username, const char* case_ref) {
  store::LeInspectionState target;
  target.set_target_tavikaccountid(account);
  target.set_target_username(username);
  target.set_case_ref(case_ref);
  return target;
}

// Counts the loads the mode starts, with the target each was started for.
struct CountedLoads {
  // The hook keeps `this`, so the object must stay where it is until the destructor has replaced
  // the hooks.
  CountedLoads() {
    le_mode::install_le_mode_hooks({.start_inspection_load = [this](store::LeInspectionState asked,
                                                                    std::uint64_t) -> veltra::Task<void> {
                                      targets.push_back(asked.target_tavikaccountid() + "|" +
                                                        asked.case_ref());
                                      co_return;
                                    },
                                    .resume_writes = {}});
  }
  // Loads that were already started finish first, while `targets` still exists; then empty hooks
  // take the place of the one that refers to this object.
  ~CountedLoads() {
    veltra::testing::run_until_idle();
    le_mode::install_le_mode_hooks({});
  }
  // One "account|case" text for each load, in the order the loads ran.
  std::vector<std::string> targets;
};

TEST_F(LeSignIn, AResumedInspectionIsStartedAgainAndLoadsItsTarget) {
  // A group inspection carries no username; it is restored all the same.
  for (const auto& saved : {inspection("tavikaccountid9", "sam", "case-1"), inspection("g7", "", "case-2")}) {
    app_client_store::testing::start_fresh_account();
    store_session();
    // Drops the starts recorded in the round before, so the list compared below holds this round's
    // entry alone.
    stand_in().put_state("le/inspect-start", json::object());
    le_mode::LE_SESSION_ACTIVE.set(true);
    // The signal is set directly instead of through enter_le_inspection, so no load is counted
    // before the resume.
    le_mode::LE_INSPECTING.set(saved);
    CountedLoads loads;
    run(resume_le_session_on_boot());
    // The load is a task apart from the resume, so the loop has to run dry before the targets are
    // compared. The first round gives "tavikaccountid9|case-1", the second "g7|case-2".
    veltra::testing::run_until_idle();
    EXPECT_EQ(loads.targets,
              std::vector<std::string>{saved.target_tavikaccountid() + "|" + saved.case_ref()});
    EXPECT_EQ(stand_in().get_state("le/inspect-start").at("starts"),
              json::array({{{"target", saved.target_tavikaccountid()}, {"case_ref", saved.case_ref()}}}));
    ASSERT_TRUE(le_mode::LE_INSPECTING.peek());
    EXPECT_EQ(le_mode::LE_INSPECTING.peek()->SerializeAsString(), saved.SerializeAsString());
  }
}

TEST_F(LeSignIn, ARefusedRestartKeepsTheTargetWithoutData) {
  store_session();
  // The access check still succeeds; only the restart is refused, which takes the task to its last
  // early return.
  stand_in().put_state("le/inspect-start", {{"ok", false}});
  le_mode::LE_SESSION_ACTIVE.set(true);
  const auto saved = inspection("tavikaccountid9", "sam", "case-1");
  le_mode::LE_INSPECTING.set(saved);
  // Written to the store explicitly, so the check below shows that the refused restart did not
  // remove the key.
  le_boot_tasks::save_le_inspecting(saved);
  CountedLoads loads;
  run(resume_le_session_on_boot());
  EXPECT_TRUE(loads.targets.empty());
  EXPECT_TRUE(le_mode::LE_SESSION_ACTIVE.peek());
  EXPECT_TRUE(app_client_store::get_value<store::LeInspectionState>(kLeInspectingKey));
  EXPECT_FALSE(ui_flags::SIGN_IN_SCREEN_REQUEST.peek());
}

TEST_F(LeSignIn, AnInspectionChosenWhileTheCheckRunsIsLeftAlone) {
  store_session();
  le_mode::LE_SESSION_ACTIVE.set(true);
  le_mode::LE_INSPECTING.set(inspection("tavikaccountid9", "sam", "case-1"));
  CountedLoads loads;
  // Entering the other inspection starts its own load, which is the single one expected. It also
  // moves the generation, so the resumed task stops before it sends a restart for the old target.
  resume_while_held("/v1/le/login",
                    [] { le_mode::enter_le_inspection(inspection("tavikaccountid8", "", "case-9")); });
  EXPECT_EQ(loads.targets, std::vector<std::string>{"tavikaccountid8|case-9"});
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/le/inspect/start").empty());
  EXPECT_EQ(le_mode::LE_INSPECTING.peek()->target_tavikaccountid(), "tavikaccountid8");
}

TEST_F(LeSignIn, ATargetChangedWhileTheRestartRunsIsNotEntered) {
  store_session();
  le_mode::LE_SESSION_ACTIVE.set(true);
  le_mode::LE_INSPECTING.set(inspection("tavikaccountid9", "sam", "case-1"));
  // The counter is installed before the resume, so even a load started at the very end of the task
  // would be seen.
  CountedLoads loads;
  // The same account under another case.
  resume_while_held("/v1/le/inspect/start",
                    [] { le_mode::LE_INSPECTING.set(inspection("tavikaccountid9", "sam", "case-2")); });
  // Account and username still match; the case reference alone differs, and that is enough for the
  // task not to enter.
  EXPECT_TRUE(loads.targets.empty());
}

TEST_F(LeSignIn, AModeWithoutASessionIsLeft) {
  le_mode::LE_SESSION_ACTIVE.set(true);
  le_mode::LE_INSPECTING.set(inspection("tavikaccountid9", "sam", "case-1"));
  // No session was stored, so le_login fails without a request, and the task treats that like a
  // refusal by the service.
  run(resume_le_session_on_boot());
  EXPECT_EQ(le_logins(), 0u) << "nothing is sent without a session";
  EXPECT_FALSE(le_mode::LE_SESSION_ACTIVE.peek());
  EXPECT_FALSE(le_mode::LE_INSPECTING.peek());
  EXPECT_TRUE(ui_flags::SIGN_IN_SCREEN_REQUEST.peek());
}

TEST_F(LeSignIn, AResumedModeThatCannotBeConfirmedIsLeftForTheSignInScreen) {
  store_session();
  refuse_le_login();
  le_mode::LE_SESSION_ACTIVE.set(true);
  store::LeInspectionState target;
  target.set_target_tavikaccountid("tavikaccountid9");
  target.set_case_ref("case-1");
  le_mode::LE_INSPECTING.set(target);
  // Target and pending flag are both stored, so the test can show that the first is removed and
  // the second is left as it was.
  le_boot_tasks::save_le_inspecting(target);
  le_boot_tasks::save_le_login_pending(true);
  // Taken before the run, since clearing the inspect data shows only as a changed generation.
  const auto generation = le_inspect_data::le_inspect_generation();

  run(resume_le_session_on_boot());

  EXPECT_FALSE(le_mode::LE_SESSION_ACTIVE.peek());
  EXPECT_EQ(get_bool_value(kLeSessionActiveKey), false);
  // The target has to be gone from the live signal and, in the next check, from the store.
  EXPECT_EQ(le_mode::LE_INSPECTING.peek(), std::nullopt);
  EXPECT_FALSE(app_client_store::get_value<store::LeInspectionState>(kLeInspectingKey));
  EXPECT_NE(le_inspect_data::le_inspect_generation(), generation) << "the inspected data is cleared";
  EXPECT_TRUE(ui_flags::SIGN_IN_SCREEN_REQUEST.peek());
  EXPECT_EQ(get_bool_value(kLeLoginPendingKey), true) << "the pending sign-in is not this task's";
}

TEST_F(LeSignIn, AModeThatWasOffIsNotResumed) {
  store::LeInspectionState target;
  target.set_target_tavikaccountid("tavikaccountid9");
  // A target is stored but the mode is off, so the task returns at its first check: the key
  // survives and no sign-in screen is requested.
  le_boot_tasks::save_le_inspecting(target);
  run(resume_le_session_on_boot());
  EXPECT_FALSE(ui_flags::SIGN_IN_SCREEN_REQUEST.peek());
  EXPECT_TRUE(app_client_store::get_value<store::LeInspectionState>(kLeInspectingKey));
}

}  // namespace
}  // namespace tavik::session_tasks
