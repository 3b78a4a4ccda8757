/*
 * Carries out the PIN card's steps by writing the page's signals, which the page's effects and
 * render then react to. Opening the card clears it, check_current_pin unlocks the new-PIN entry,
 * and save_pin validates, stores the hash and closes the card. The reset by email runs beside this
 * as a task guarded by two signals, one for a request in flight and one for the cool-down.
 * Handlers use peek, which reads a signal without subscribing to it.
 */
#include "src/ui/settings/ocd_easy_on_brain/ocd_page_actions.h"

#include <fmt/format.h>

#include <utility>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/account/account_writes.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/settings/ocd_easy_on_brain/login_pin_sync.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/le_refusal.h"
#include "src/ui/state/toast/toast.h"
#include "src/ui/state/user_state_sync/user_state_push.h"
#include "veltra/spawn.h"
#include "veltra/task.h"

namespace tavik::ocd_easy_on_brain {

namespace {

// Both sides of the comparison go through here, so " Ab " and "aB" both become "ab". Letters
// outside ASCII keep their case.
std::string normalised(std::string_view text) { return models::ascii_lower(models::trim_white_space(text)); }

}  // namespace

// The check for empty text matters when the account's email is empty too: two empty strings would
// otherwise count as a match.
bool emails_match(std::string_view typed, std::string_view account) {
  const std::string a = normalised(typed);
  return !a.empty() && a == normalised(account);
}

// Minutes aren't carried into hours: 3600 gives "60:00". The seconds are padded to two digits, so
// 65 gives "1:05".
std::string format_cooldown(std::int64_t secs) { return fmt::format("{}:{:02}", secs / 60, secs % 60); }

// Also resets what the cancel functions leave behind, such as pin_current_verified, so that a new
// opening has to pass the current-PIN check again.
void open_pin_dialog(const OcdPageState& s) {
  s.pin_change_open.set(true);
  s.pin_current_verified.set(false);
  s.pin_current_text.set({});
  s.pin_new_text.set({});
  s.pin_confirm_text.set({});
  s.pin_confirm_active.set(false);
  s.pin_error.set(std::nullopt);
  s.pin_notice.set(std::nullopt);
}

void cancel_new_pin(const OcdPageState& s) {
  s.pin_change_open.set(false);
  s.pin_new_text.set({});
  s.pin_confirm_text.set({});
  s.pin_error.set(std::nullopt);
}

void cancel_current_pin(const OcdPageState& s) {
  s.pin_change_open.set(false);
  s.pin_current_text.set({});
  s.pin_new_text.set({});
  s.pin_confirm_text.set({});
  s.pin_error.set(std::nullopt);
  s.pin_notice.set(std::nullopt);
}

// The checks return before anything is stored, leaving the card open with its typed text so the
// user can correct it.
void save_pin(const OcdPageState& s) {
  if (toast::refuse_in_le_mode()) return;
  const std::string pin = s.pin_new_text.peek();
  if (pin.size() != 6) {
    s.pin_error.set("PIN must be exactly 6 digits.");
    return;
  }
  if (s.pin_confirm_text.peek() != pin) {
    s.pin_error.set("PINs don't match.");
    return;
  }
  const std::string hash = pin_gate::hash_pin(pin);
  pin_gate::OCD_PIN_HASH.set(hash);
  pin_gate::save_ocd_pin_hash(hash);
  user_state_sync::schedule_user_state_push();
  // The server checks the login PIN itself, so it has to get the new hash as well; otherwise
  // sign-in would still expect the previous PIN.
  if (pin_gate::OCD_GATE_SIGNALS.login_pin.peek()) send_login_pin({.pin_hash = hash, .enabled = true});
  s.pin_change_open.set(false);
  s.pin_current_verified.set(false);
  s.pin_current_text.set({});
  s.pin_notice.set(std::nullopt);
  s.pin_new_text.set({});
  s.pin_confirm_text.set({});
  s.pin_error.set(std::nullopt);
}

void open_reset_box(const OcdPageState& s) {
  // While a request runs or the cool-down is above 0, the box stays shut and the notice stays as
  // it is.
  if (s.pin_reset_sending.peek() || s.pin_reset_cooldown.peek() > 0) return;
  s.pin_reset_email.set({});
  s.pin_notice.set(std::nullopt);
  s.pin_reset_open.set(true);
}

void cancel_reset_box(const OcdPageState& s) {
  s.pin_reset_open.set(false);
  s.pin_reset_email.set({});
}

void send_reset_link(const OcdPageState& s) {
  if (toast::refuse_in_le_mode()) return;
  // Repeats the guards of open_reset_box, because the box may already have been open when a
  // request started.
  if (!emails_match(s.pin_reset_email.peek(), identity::session_email()) || s.pin_reset_sending.peek() ||
      s.pin_reset_cooldown.peek() > 0) {
    return;
  }
  // Set before the task starts, so a second click is turned away by the check above.
  s.pin_reset_sending.set(true);
  s.pin_notice.set("Sending a reset link to your email\u2026");
  // s is captured by copy, since the answer can arrive after this function has returned.
  veltra::spawn([s]() -> veltra::Task<void> {
    const api::LoginPinReset answer = co_await api::request_login_pin_reset(false);
    switch (answer.outcome) {
      case api::LoginPinReset::Outcome::Sent:
        s.pin_notice.set(
            "Reset link sent \u2014 open it from your email to set a new PIN (valid 5 minutes).");
        // Seconds: the same 5 minutes the notice gives for the link. Setting it starts the
        // countdown effect.
        s.pin_reset_cooldown.set(300);
        s.pin_reset_open.set(false);
        break;
      case api::LoginPinReset::Outcome::NotSent:
        s.pin_notice.set(
            fmt::format("A reset link was already sent recently. You can request another in ~{} min.",
                        api::login_pin_reset_wait_minutes(answer.retry_after_secs)));
        // At least 1, so that a wait of 0 still starts the countdown.
        s.pin_reset_cooldown.set(std::max<std::int64_t>(answer.retry_after_secs, 1));
        s.pin_reset_open.set(false);
        break;
      case api::LoginPinReset::Outcome::Failed:
        // The box stays open with its email and no cool-down is set, so the user can retry at
        // once.
        s.pin_notice.set("Couldn't send the reset link \u2014 check your connection and try again.");
        break;
    }
    // Cleared last: after a sent or refused request the cool-down is already above 0, leaving no
    // gap between the two guards.
    s.pin_reset_sending.set(false);
  });
}

void login_pin_switched(bool on) {
  send_login_pin({.pin_hash = pin_gate::OCD_PIN_HASH.peek(), .enabled = on});
}

// Either result empties the typed PIN. After a wrong one the length falls to 0, so the effect
// waits for six new characters before it checks again.
void check_current_pin(const OcdPageState& s) {
  if (pin_gate::pin_matches(s.pin_current_text.peek())) {
    s.pin_current_verified.set(true);
    s.pin_error.set(std::nullopt);
    s.pin_notice.set(std::nullopt);
    s.pin_current_text.set({});
    s.pin_confirm_active.set(false);
    return;
  }
  s.pin_error.set("Wrong current PIN. Try again, or reset by email below.");
  s.pin_current_text.set({});
}

void advance_keypad(const OcdPageState& s) { s.pin_confirm_active.set(true); }

}  // namespace tavik::ocd_easy_on_brain
