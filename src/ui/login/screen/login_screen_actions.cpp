/*
 * Turns clicks and typing into signal writes and started flows. A handler first tests its
 * conditions with peek, then sets the signals that show progress, and only then starts a detached
 * task, which reports back through the signals it was given. Because the busy signals are set
 * before the task starts, a second click finds them set and does nothing.
 */
#include "src/ui/login/screen/login_screen_actions.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "client_store/store_map.h"
#include "config/app_config.h"
#include "src/models/white_space.h"
#include "src/ui/app_background/le_boot_tasks/le_persistence.h"
#include "src/ui/login/oauth_sign_in.h"
#include "src/ui/login/reviewer_sign_in.h"
#include "src/ui/login/screen/login_screen_look.h"
#include "src/ui/state/session/sign_out.h"
#include "veltra/spawn.h"
#include "veltra/time.h"

namespace tavik::login {

namespace {

// Also serves as the mark by which type_email recognises this error, so both places must use the
// same constant.
constexpr std::string_view kInvalidEmailText = "Please enter a valid email";

// What the form asks of an address before it sends: some text with an "@".
bool could_be_address(const std::string& trimmed) {
  // A light check: "a@b" passes, and so does a lone "@".
  return !trimmed.empty() && trimmed.find('@') != std::string::npos;
}

void start_flow(const LoginScreenState& s, bool le, std::string address) {
  // Saved before the flow starts, so the mark is already there however soon the sign-in lands.
  if (le) le_boot_tasks::save_le_login_pending(true);
  veltra::spawn_detached(wait_and_land_magic_link_async(std::move(address), s.link()));
}

}  // namespace

void type_email(const LoginScreenState& s, const std::string& typed) {
  s.email.set(typed);
  // Clears only the invalid-address message, and only once the text could pass; errors from
  // elsewhere stay until the next send.
  if (s.error.peek() == kInvalidEmailText && could_be_address(models::trimmed(typed)))
    s.error.set(std::nullopt);
}

void send_link(const LoginScreenState& s, bool le) {
  if (!s.agreed.peek() || s.busy.peek()) return;
  const std::string address = models::trimmed(s.email.peek());
  if (!could_be_address(address)) {
    s.error.set(std::string(kInvalidEmailText));
    return;
  }
  s.error.set(std::nullopt);
  // Both copies take the trimmed address: `email` is what a resend uses, `email_field` what the
  // input shows.
  s.email.set(address);
  s.email_field.set(address);
  s.busy.set(true);
  s.status.set("Sending sign-in link...");
  // The first write of this time also sets the screen's clock going.
  s.sent_at_ms.set(veltra::wall_clock_unix_ms());
  start_flow(s, le, address);
}

void resend_link(const LoginScreenState& s, bool le) {
  if (link_remaining_secs(s.sent_at_ms.peek(), s.clock_ms.peek()) >= 1) return;
  const std::string address = models::trimmed(s.email.peek());
  if (address.empty()) return;
  s.sent_at_ms.set(veltra::wall_clock_unix_ms());
  // Moved along with the send time, so the countdown restarts in full at once instead of on the
  // next tick.
  s.clock_ms.set(s.sent_at_ms.peek());
  s.error.set(std::nullopt);
  s.status.set("Sending sign-in link...");
  start_flow(s, le, address);
}

// Leaves `email` and `email_field` alone, so the old address stays in the input to be edited.
void change_email(const LoginScreenState& s) {
  app_client_store::remove_value("app_magic_attempt_id");
  s.busy.set(false);
  s.waiting.set(false);
  s.error.set(std::nullopt);
  s.code.set("");
  s.status.set("");
}

void start_provider_sign_in(const LoginScreenState& s, bool le, const char* provider) {
  if (!s.agreed.peek()) return;
  if (le) le_boot_tasks::save_le_login_pending(true);
  // The returned text becomes the status line, so the user sees how the start went.
  s.status.set(start_oauth_sign_in(provider));
}

void open_reviewer(const LoginScreenState& s, std::string account) {
  s.reviewer_account.set(std::move(account));
  s.reviewer_pin.set("");
  s.reviewer_error.set(std::nullopt);
}

void close_reviewer(const LoginScreenState& s) {
  // During a request the dialog stays, because its error line is where a refusal is shown.
  if (!s.reviewer_busy.peek()) s.reviewer_account.set(std::nullopt);
}

void type_reviewer_pin(const LoginScreenState& s, const std::string& typed) {
  s.reviewer_pin.set(reviewer_pin_digits(typed));
}

void submit_reviewer(const LoginScreenState& s, const std::string& account) {
  if (!s.agreed.peek() || s.reviewer_busy.peek()) return;
  if (s.reviewer_pin.peek().size() != 9) {
    s.reviewer_error.set("Enter the 9-digit reviewer PIN.");
    return;
  }
  // Cleared again by the task at each of its ends.
  s.reviewer_busy.set(true);
  s.reviewer_error.set(std::nullopt);
  veltra::spawn_detached(
      reviewer_pin_sign_in_task(s.reviewer_pin.peek(), account,
                                ReviewerSignals{s.reviewer_account, s.reviewer_error, s.reviewer_busy}));
}

void open_legal(const LoginScreenState& s, const std::string& path, const std::string& title) {
  // The path must begin with a slash, as "/terms/" does, since it is joined straight to the host.
  s.legal_doc.set(LegalDoc{"https://" + config::app_config().login.legal_host + path, title});
}

void close_legal(const LoginScreenState& s) { s.legal_doc.set(std::nullopt); }

void sign_out_here(const LoginScreenState& s) {
  session::sign_out();
  s.pin_prompt.set(false);
  s.pin_entry.set("");
  s.pin_error.set(std::nullopt);
  s.pin_verifying.set(false);
  // Lets the next sign-in on this same screen be handed over again.
  s.handed_off.set(false);
  s.waiting.set(false);
  s.status.set("");
  s.error.set(std::nullopt);
}

void forgot_login_pin(const LoginScreenState& s) {
  if (s.pin_reset_busy.peek()) return;
  s.pin_reset_busy.set(true);
  s.pin_notice.set("Sending a reset link to your email\u2026");
  // The task gets the notice and busy signals themselves, so it can replace the text and open the
  // button again.
  veltra::spawn_detached(login_pin_reset_link_task(s.pin_notice, s.pin_reset_busy));
}

}  // namespace tavik::login
