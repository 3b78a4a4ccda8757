#pragma once
// The login screen's mount task: lands what a sign-in left in the page's
// address, then decides the screen's next step (hand over to the shell, or
// ask for the login PIN). Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::login {

// The login screen's signals the landing reads and writes.
struct LandingSignals {
  veltra::Signal<std::string> status;
  veltra::Signal<bool> handed_off;  // on_signed_in was called
  veltra::Signal<bool> pin_prompt;  // the login-PIN check is showing
  veltra::Signal<std::string> pin_entry;
  veltra::Signal<std::optional<std::string>> pin_error;
};

// Evaluates the landing script and, in order: shows a refusal notice
// (account_banned raises the ban wall), lands a pending sign-up or a session
// whose echoed state matches the stored client state (else "That sign-in
// wasn't started on this device. Please sign in again."), drops a session
// written back after sign-out, shows the stored status (a stored "Signed
// out." reads as empty) and then runs decide_sign_in_next_step. A failed
// evaluation skips the landing and still decides. With `decide` false the
// screen keeps the session stored at mount: nothing is decided.
veltra::Task<void> read_sign_in_landing(LandingSignals signals, std::function<void()> on_signed_in,
                                        bool decide = true);

// The hand-over: with a stored session that requires the login PIN and has
// not passed it on this device, opens the PIN prompt; with any other session or a pending sign-up, sets
// handed_off and calls on_signed_in. Nothing while neither is stored, or
// once handed_off or pin_prompt is set.
void decide_sign_in_next_step(const LandingSignals& signals, const std::function<void()>& on_signed_in);

}  // namespace tavik::login
