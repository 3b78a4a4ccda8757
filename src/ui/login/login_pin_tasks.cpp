/*
 * Carries out the PIN step of a sign-in and the request for a reset link, reporting through
 * signals instead of return values. verify_login_pin does the network call and folds every failure
 * into an empty result; verify_login_pin_task then turns the answer into one of four outcomes.
 * Each outcome clears pin_verifying before its path ends, so the screen does not stay in its
 * checking state.
 */
#include "src/ui/login/login_pin_tasks.h"

#include <utility>

#include <fmt/format.h>

#include "src/ui/chat_messages_api/account/account_writes.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/session/login_pin_check.h"
#include "src/ui/state/session/sign_out.h"
#include "veltra/main_thread.h"

namespace tavik::login {

veltra::Task<std::optional<OcdLoginPinVerifyResponse>> verify_login_pin(std::string pin) {
  OcdLoginPinVerifyRequest body;
  // Only the hash goes into the request body, not the typed digits.
  body.set_pin_hash(pin_gate::hash_pin(pin));
  auto answer = co_await api::fetch_record<OcdLoginPinVerifyResponse>(
      api::protobuf_call(api::HttpMethod::Post, api::api_url("/v1/ocd/login-pin/verify"), body),
      api::ObserveSend::Yes);
  if (!answer) co_return std::nullopt;
  co_return std::move(*answer);
}

// Only 1 takes the singular; 0 reads "0 tries left."
std::string wrong_pin_text(std::uint32_t remaining) {
  if (remaining == 1) return "Wrong PIN. 1 try left.";
  return fmt::format("Wrong PIN. {} tries left.", remaining);
}

veltra::Task<void> verify_login_pin_task(std::string pin, LoginPinSignals s,
                                         std::function<void()> on_signed_in) {
  veltra::assert_main_thread("verify_login_pin_task");
  auto answer = co_await verify_login_pin(std::move(pin));
  // Emptied before the answer is looked at, so all the branches below share it.
  s.pin_entry.set("");
  // Without an answer there is no count of remaining tries, so the text names none.
  if (!answer) {
    s.pin_verifying.set(false);
    s.pin_error.set("Wrong PIN. Try again.");
    co_return;
  }
  // Acceptance is tested before the lockout, so an answer with both flags set counts as accepted.
  // The unlock and the remembered pass are in place before on_signed_in runs, so the callback
  // already finds them set.
  if (answer->ok()) {
    pin_gate::APP_UNLOCKED.set(true);
    session::mark_login_pin_passed();
    s.pin_error.set(std::nullopt);
    s.pin_prompt.set(false);
    s.pin_verifying.set(false);
    if (!s.handed_off.peek()) {
      // Set before the callback, so a second accepted check, even one started from inside it, does
      // not hand over again.
      s.handed_off.set(true);
      // Calling an empty std::function throws, so a missing callback is skipped.
      if (on_signed_in) on_signed_in();
    }
    co_return;
  }
  if (answer->locked()) {
    // The session ends first, then the form returns to its starting state. Clearing handed_off
    // matters because a later sign-in on the same signals would otherwise never reach its
    // callback.
    session::sign_out();
    s.pin_error.set(std::nullopt);
    s.pin_verifying.set(false);
    s.pin_prompt.set(false);
    s.waiting.set(false);
    s.handed_off.set(false);
    s.error.set("Too many wrong PINs \u2014 verify your email again.");
    co_return;
  }
  // pin_prompt is left as it is, so the user can try again; with 2 tries remaining the line reads
  // "Wrong PIN. 2 tries left."
  s.pin_verifying.set(false);
  s.pin_error.set(wrong_pin_text(answer->remaining()));
}

veltra::Task<void> login_pin_reset_link_task(veltra::Signal<std::optional<std::string>> notice,
                                             veltra::Signal<bool> busy) {
  const api::LoginPinReset reset = co_await api::request_login_pin_reset(false);
  switch (reset.outcome) {
    case api::LoginPinReset::Outcome::Failed:
      notice.set("Couldn't send the reset link \u2014 check your connection and try again.");
      break;
    case api::LoginPinReset::Outcome::NotSent:
      notice.set(fmt::format("A reset link was already sent recently. You can request another in ~{} min.",
                             api::login_pin_reset_wait_minutes(reset.retry_after_secs)));
      break;
    case api::LoginPinReset::Outcome::Sent:
      notice.set("Reset link sent \u2014 open it from your email to set a new PIN (valid 5 minutes).");
      break;
  }
  // Placed after the switch so that every outcome releases the busy state, and only once the
  // notice is set.
  busy.set(false);
}

}  // namespace tavik::login
