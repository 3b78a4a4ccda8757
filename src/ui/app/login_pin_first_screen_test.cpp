// A session that needs the account's login PIN reaches Home only after the
// PIN passed on this device: quitting at the PIN prompt and starting again
// must not skip it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/app/app_shell.h"
#include "src/ui/login/sign_in_landing.h"
#include "src/ui/state/session/login_pin_check.h"
#include "src/ui/state/session/sign_out.h"
#include "src/ui/state/session/store_session.h"
#include "veltra/testing/fake_document.h"
#include "veltra/vdom/signal.h"

namespace tavik::app {
namespace {

// Each call gives the same account id and token, so storing the result twice stands for a renewal
// of one account, and a case can differ only in the flag and in what happens to the passed marker.
models::AccountSession session_with_pin(bool pin_required) {
  models::AccountSession session;
  session.set_tavikaccountid("tavikaccountid7");
  session.set_access_token("tok");
  session.set_pin_required(pin_required);
  return session;
}

TEST(LoginPinFirstScreen, TheFirstScreenAndTheHandOverFollowThePassedCheck) {
  veltra::testing::FakeDocument page;  // sign-out tells the page
  veltra::DocumentInstallation installed(page);
  struct Case {
    const char* what;
    std::function<void()> setup;
    // In each row below this is the opposite of pin_prompt: a session that may start on Home is
    // also handed over without a prompt.
    bool home;        // the first screen at start
    bool pin_prompt;  // what the sign-in screen's hand-over does
  } cases[] = {
      {"no PIN required", [] { session::store_session(session_with_pin(false), "Signed in."); }, true, false},
      {"PIN required, not checked", [] { session::store_session(session_with_pin(true), "Signed in."); },
       false, true},
      {"PIN required and passed",
       [] {
         session::store_session(session_with_pin(true), "Signed in.");
         session::mark_login_pin_passed();
       },
       true, false},
      {"passed, then renewed",
       [] {
         session::store_session(session_with_pin(true), "Signed in.");
         session::mark_login_pin_passed();
         session::store_session(session_with_pin(true), "Signed in.");  // the renewal keeps the marker
       },
       true, false},
      {"passed, then signed out and in again",
       [] {
         session::store_session(session_with_pin(true), "Signed in.");
         session::mark_login_pin_passed();
         // Signing out ends the pass as well as the session. The same account id signs in again on
         // the next line and still has to enter the PIN.
         session::sign_out();
         session::store_session(session_with_pin(true), "Signed in.");
       },
       false, true},
      {"passed, then a new landing",
       [] {
         session::store_session(session_with_pin(true), "Signed in.");
         session::mark_login_pin_passed();
         // Unlike the row before, the session itself is not signed out here. Only the marker goes,
         // which is enough to bring the prompt back.
         session::clear_login_pin_passed();  // what every sign-in landing does
         session::store_session(session_with_pin(true), "Signed in.");
       },
       false, true},
  };
  for (const auto& c : cases) {
    // The stored session and the passed marker outlive a row, so each row starts from a fresh
    // account. Without this, a pass from one row could let a later one reach Home.
    app_client_store::testing::start_fresh_account();
    c.setup();
    // The comparison is reduced to a bool so that one line serves both kinds of row. A false alone
    // would accept any other screen, which is why the next line pins it to SignIn.
    EXPECT_EQ(initial_screen() == AppScreen{screens::Home{HomeTab::Home}}, c.home) << c.what;
    if (!c.home) EXPECT_EQ(initial_screen(), AppScreen{screens::SignIn{}}) << c.what;

    // The cells own the values and the signals refer to them, so the cells are declared first and
    // live until the row ends. New cells for each row start at false, so a true pin_prompt can
    // only come from this row's call.
    veltra::detail::OwnedCell<std::string> status{std::string()}, pin_entry{std::string()};
    veltra::detail::OwnedCell<bool> handed_off{false}, pin_prompt{false};
    veltra::detail::OwnedCell<std::optional<std::string>> pin_error{std::nullopt};
    login::LandingSignals signals{
        veltra::Signal<std::string>(status.ref()), veltra::Signal<bool>(handed_off.ref()),
        veltra::Signal<bool>(pin_prompt.ref()), veltra::Signal<std::string>(pin_entry.ref()),
        veltra::Signal<std::optional<std::string>>(pin_error.ref())};
    int handed = 0;
    // The callback is the hand-over to the app. Counting its calls, instead of setting a flag,
    // also catches a second hand-over: the count must be 0 when the prompt opens and exactly 1
    // when it does not.
    login::decide_sign_in_next_step(signals, [&] { ++handed; });
    EXPECT_EQ(signals.pin_prompt.peek(), c.pin_prompt) << c.what;
    EXPECT_EQ(handed, c.pin_prompt ? 0 : 1) << c.what;
  }
  // Leaves no stored session or marker behind for tests that run later in the same process.
  app_client_store::testing::start_fresh_account();
}

}  // namespace
}  // namespace tavik::app
