/*
 * Asks the page's landing script what a sign-in left behind and turns the answer into stored
 * state. A refusal becomes a status text or the ban notice; a pending sign-up or a session is
 * stored once its echoed state matches. The steps meet in the client store instead of passing
 * results on: the landing writes there, and the status line and the hand-over decision then read
 * back what they find. So the decision comes last and also works when the script gave nothing.
 */
#include "src/ui/login/sign_in_landing.h"

#include <utility>

#include "client_store/store_map.h"
#include "src/models/ascii_case.h"
#include "src/models/session_epoch.h"
#include "src/models/white_space.h"
#include "src/ui/accounts_api/accounts_script.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/login/oauth_sign_in.h"
#include "src/ui/login/pending_signup.h"
#include "src/ui/login/sign_in_answers.h"
#include "src/ui/login/sign_in_scripts.h"
#include "src/ui/login/sign_in_texts.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/session/login_pin_check.h"
#include "src/ui/state/session/store_session.h"
#include "src/ui/state/ui_flags/moderation_notices.h"
#include "veltra/main_thread.h"

namespace tavik::login {
namespace {

constexpr std::string_view kAuthStatusKey = "app_auth_status";

void show_refusal(const SignInLanding& landing) {
  const std::string error = models::trimmed(landing.auth_error);
  if (error.empty()) return;
  const std::string detail = models::trimmed(landing.auth_error_detail);
  if (error == "account_banned") {
    // Clears a progress text left from starting the sign-in, so the ban notice stands alone.
    local_store::put_string_value(kAuthStatusKey, "");
    ui_flags::raise_banned_account_notice(detail.empty() ? default_ban_message() : detail, std::nullopt);
  } else if (!detail.empty()) {
    // The bare error token is never shown here.
    local_store::put_string_value(kAuthStatusKey, detail);
  }
  // A refusal changes no session: the epoch stays.
}

void land(SignInLanding& landing) {
  if (landing.kind.empty()) return;
  // A landing never replaces a live session (one whose login PIN is owed
  // shows this screen too).
  const auto live = identity::load_account_session();
  if (live && !models::trimmed(live->access_token()).empty()) return;
  // Comes after the live-session test, so a landing ignored for a live session leaves the stored
  // state unspent.
  if (!consume_oauth_client_state(landing.state)) {
    local_store::put_string_value(kAuthStatusKey, kNotStartedHere);
    return;
  }
  if (landing.kind == "pending") {
    if (landing.pending_token.empty() || landing.email.empty()) return;
    store_pending_signup(landing.pending_token, landing.email, "");
    accounts_api::dispatch_auth_updated();
  } else if (landing.kind == "session") {
    if (!landing.session || models::trimmed(landing.session->access_token()).empty()) return;
    // Left behind, it would be handed over as a sign-up once this session is gone.
    app_client_store::remove_value("app_pending_signup");
    // A PIN passed for an earlier session must not count for this one, as decide_sign_in_next_step
    // asks about it next.
    session::clear_login_pin_passed();
    session::store_session(*landing.session, kSignedInStatus);
    accounts_api::dispatch_auth_updated();
  }
}

}  // namespace

void decide_sign_in_next_step(const LandingSignals& s, const std::function<void()>& on_signed_in) {
  const auto session = identity::load_account_session();
  const bool has_session = session && !models::trimmed(session->access_token()).empty();
  const bool has_pending = !has_session && load_pending_signup().has_value();
  if (!has_session && !has_pending) return;
  if (s.handed_off.peek() || s.pin_prompt.peek()) return;
  // A session that passed its login PIN on this device is handed over.
  if (has_session && session::login_pin_outstanding()) {
    s.pin_entry.set("");
    s.pin_error.set(std::nullopt);
    s.pin_prompt.set(true);
    return;
  }
  // Set before the call, so a callback that leads back here stops at the check above.
  s.handed_off.set(true);
  if (on_signed_in) on_signed_in();
}

// Takes its arguments by value: after the co_await the coroutine may run on when its caller's own
// objects are gone.
veltra::Task<void> read_sign_in_landing(LandingSignals s, std::function<void()> on_signed_in, bool decide) {
  veltra::assert_main_thread("read_sign_in_landing");
  auto answer = co_await accounts_api::run_accounts_script(sign_in_landing_script());
  if (answer) {
    if (auto landing = decode_sign_in_landing(*answer)) {
      show_refusal(*landing);
      land(*landing);
    }
  }
  // A session written back after sign-out is not kept.
  if (identity::signed_out_stamp_set()) app_client_store::remove_value("tavikaccountid_session");
  std::string status = identity::load_auth_status();
  // Empties the local copy; the stored text stays as it is.
  if (models::ascii_equal_ignoring_case(status, "signed out.") ||
      models::ascii_equal_ignoring_case(status, "signed out"))
    status.clear();
  if (s.status.peek() != status) s.status.set(std::move(status));
  if (decide) decide_sign_in_next_step(s, on_signed_in);
}

}  // namespace tavik::login
