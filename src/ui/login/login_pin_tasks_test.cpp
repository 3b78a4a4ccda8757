#include "src/ui/login/login_pin_tasks.h"

#include <gtest/gtest.h>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/session/login_pin_check.h"
#include "veltra/spawn.h"

namespace tavik::login {
namespace {

// Only 1 takes the singular "try"; 0 reads as a plural like 3.
TEST(WrongPinText, CountsTheTriesLeft) {
  EXPECT_EQ(wrong_pin_text(1), "Wrong PIN. 1 try left.");
  EXPECT_EQ(wrong_pin_text(3), "Wrong PIN. 3 tries left.");
  EXPECT_EQ(wrong_pin_text(0), "Wrong PIN. 0 tries left.");
}

class LoginPinCheck : public api::StandInTest {
 protected:
  void SetUp() override {
    // The base set-up runs first because account() below reads the stored session to build the
    // key.
    StandInTest::SetUp();
    // The fixture's bearer names the account the stand-in checks.
    stand_in().put_state("login-pins/" + account(), {{"pin", "123456"}});
    veltra::Signal<bool>(handed_off_.ref()).set(false);
  }

  static std::string account() {
    // With no stored session the default one supplies the token, so the empty optional is never
    // dereferenced.
    return identity::load_account_session().value_or(models::AccountSession{}).access_token();
  }
  LoginPinSignals signals() {
    return {veltra::Signal<std::string>(entry_.ref()),
            veltra::Signal<std::optional<std::string>>(pin_error_.ref()),
            veltra::Signal<bool>(verifying_.ref()),
            veltra::Signal<bool>(prompt_.ref()),
            veltra::Signal<bool>(handed_off_.ref()),
            veltra::Signal<bool>(waiting_.ref()),
            veltra::Signal<std::optional<std::string>>(error_.ref())};
  }
  // Puts the signals where a submitted PIN leaves them (entry filled, verifying, prompt open),
  // runs the task and expects the entry emptied and verifying cleared whatever the verdict. A
  // failed ASSERT in here leaves only this helper, not the calling test.
  void check(const std::string& pin) {
    auto s = signals();
    s.pin_entry.set(pin);
    s.pin_verifying.set(true);
    s.pin_prompt.set(true);
    bool done = false;
    // Declared after `done`, so the scope is destroyed first, while the flag its task refers to
    // still exists.
    veltra::TaskScope scope;
    scope.spawn([&, s]() -> veltra::Task<void> {
      co_await verify_login_pin_task(pin, s, [this] { ++handed_; });
      done = true;
    });
    ASSERT_TRUE(veltra::testing::run_until([&] { return done; }));
    EXPECT_EQ(s.pin_entry.peek(), "");
    EXPECT_FALSE(s.pin_verifying.peek());
  }
  std::optional<std::string> pin_error() { return signals().pin_error.peek(); }

  veltra::detail::OwnedCell<std::string> entry_{std::string()};
  veltra::detail::OwnedCell<std::optional<std::string>> pin_error_{std::nullopt};
  veltra::detail::OwnedCell<bool> verifying_{false};
  veltra::detail::OwnedCell<bool> prompt_{false};
  veltra::detail::OwnedCell<bool> handed_off_{false};
  // Starts true, unlike the other flags, so that the lock-out test can see it being cleared.
  veltra::detail::OwnedCell<bool> waiting_{true};
  veltra::detail::OwnedCell<std::optional<std::string>> error_{std::nullopt};
  int handed_ = 0;
};

TEST_F(LoginPinCheck, TheRightPinUnlocksAndHandsOverOnce) {
  check("123456");
  EXPECT_TRUE(pin_gate::APP_UNLOCKED.peek());
  EXPECT_TRUE(session::login_pin_passed());
  EXPECT_FALSE(signals().pin_prompt.peek());
  EXPECT_FALSE(pin_error());
  EXPECT_EQ(handed_, 1);
  check("123456");  // handed over already
  EXPECT_EQ(handed_, 1);
  // The recorded request shows that the check travels as protobuf, not as JSON.
  const auto sent = stand_in().requests("chat_api", "/v1/ocd/login-pin/verify");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(tavik::testing::StandIn::header(sent[0], "content-type"), "application/x-protobuf");
}

// A resumed inspection can still owe the sign-in's PIN: its check is no write.
TEST_F(LoginPinCheck, TheRightPinUnlocksWhileAnInspectionRuns) {
  le_mode::LE_SESSION_ACTIVE.set(true);
  le_mode::LeInspectionState target;
  target.set_target_tavikaccountid("tavikaccountid9");
  le_mode::enter_le_inspection(target);
  // Proves the premise: if writes were not refused here, the test would pass without showing
  // anything about inspections.
  ASSERT_TRUE(le_mode::le_writes_refused());
  check("123456");
  // Leaves the inspection before the expectations, so the shared mode is not still on when another
  // test starts.
  le_mode::exit_le_mode();
  EXPECT_FALSE(pin_error());
  EXPECT_TRUE(session::login_pin_passed());
  EXPECT_EQ(handed_, 1);
}

// Three wrong tries in one session: the first leaves 2, the second leaves 1, and the third closes
// the prompt, drops the session and moves the message from the PIN line to the screen's general
// error line.
TEST_F(LoginPinCheck, WrongTriesCountDownThenTheLockOutSignsOut) {
  check("000000");
  EXPECT_EQ(pin_error(), "Wrong PIN. 2 tries left.");
  EXPECT_TRUE(signals().pin_prompt.peek());
  check("000001");
  EXPECT_EQ(pin_error(), "Wrong PIN. 1 try left.");
  check("000002");
  EXPECT_FALSE(pin_error());
  EXPECT_FALSE(signals().pin_prompt.peek());
  EXPECT_FALSE(signals().waiting.peek());
  EXPECT_FALSE(signals().handed_off.peek());
  EXPECT_EQ(signals().error.peek(), "Too many wrong PINs \u2014 verify your email again.");
  EXPECT_FALSE(identity::load_account_session()) << "signed out";
  EXPECT_FALSE(pin_gate::APP_UNLOCKED.peek());
  EXPECT_EQ(handed_, 0);
}

TEST_F(LoginPinCheck, AFailedCheckAsksAgainWithoutACount) {
  // The fault is limited to one request and the PIN sent is the right one, so the message can only
  // come from the failed call; with no count in the answer the text names none.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"path", "/v1/ocd/login-pin/verify"}, {"status", 500}, {"count", 1}});
  check("123456");
  EXPECT_EQ(pin_error(), "Wrong PIN. Try again.");
  EXPECT_TRUE(signals().pin_prompt.peek());
  EXPECT_EQ(handed_, 0);
}

TEST_F(LoginPinCheck, TheResetLinkIsWordedFromItsAnswer) {
  struct Case {
    std::optional<nlohmann::json> fault;
    std::string notice;
  } cases[] = {
      {std::nullopt, "Reset link sent \u2014 open it from your email to set a new PIN (valid 5 minutes)."},
      {nlohmann::json{{"status", 500}},
       "Couldn't send the reset link \u2014 check your connection and try again."},
  };
  for (const auto& c : cases) {
    if (c.fault) {
      auto fault = *c.fault;
      fault["service"] = "chat_api";
      fault["path"] = "/v1/ocd/login-pin/reset-request";
      fault["count"] = 1;
      stand_in().add_fault(fault);
    }
    veltra::detail::OwnedCell<std::optional<std::string>> notice{std::nullopt};
    // Starts true because the task's clearing of it is the end that run_until waits for.
    veltra::detail::OwnedCell<bool> busy{true};
    veltra::TaskScope scope;
    scope.spawn(login_pin_reset_link_task(veltra::Signal<std::optional<std::string>>(notice.ref()),
                                          veltra::Signal<bool>(busy.ref())));
    ASSERT_TRUE(veltra::testing::run_until([&] { return !veltra::Signal<bool>(busy.ref()).peek(); }));
    EXPECT_EQ(veltra::Signal<std::optional<std::string>>(notice.ref()).peek(), c.notice);
  }
}

}  // namespace
}  // namespace tavik::login
