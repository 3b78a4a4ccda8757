#pragma once
// The two-step sign-in: the login-PIN check of a session that requires it,
// and the e-mail link that resets a forgotten login PIN. Main thread only;
// both report by writing the login screen's signals.

#include <functional>
#include <optional>
#include <string>

#include "src/ui/login/proto/login_pin.pb.h"
#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::login {

// POSTs hash_pin(pin) to "/v1/ocd/login-pin/verify" with the bearer; none on
// any failure (signed out, transport, refusal, undecodable answer).
veltra::Task<std::optional<OcdLoginPinVerifyResponse>> verify_login_pin(std::string pin);

struct LoginPinSignals {
  veltra::Signal<std::string> pin_entry;
  veltra::Signal<std::optional<std::string>> pin_error;
  veltra::Signal<bool> pin_verifying;
  veltra::Signal<bool> pin_prompt;
  veltra::Signal<bool> handed_off;
  veltra::Signal<bool> waiting;
  veltra::Signal<std::optional<std::string>> error;  // the form's error line
};

// "Wrong PIN. 1 try left." or "Wrong PIN. <n> tries left.".
std::string wrong_pin_text(std::uint32_t remaining);

// Checks the typed PIN and acts on the answer: accepted (the app is unlocked,
// the pass is remembered on this device and the landing handed over once),
// locked out (signed out, back to the form with "Too many wrong PINs — verify
// your email again."), wrong (the tries left) or failed ("Wrong PIN. Try
// again."). The entry is emptied in every case.
veltra::Task<void> verify_login_pin_task(std::string pin, LoginPinSignals signals,
                                         std::function<void()> on_signed_in);

// Asks for the reset link and words the outcome into `notice`; clears
// `busy` at the end.
veltra::Task<void> login_pin_reset_link_task(veltra::Signal<std::optional<std::string>> notice,
                                             veltra::Signal<bool> busy);

}  // namespace tavik::login
