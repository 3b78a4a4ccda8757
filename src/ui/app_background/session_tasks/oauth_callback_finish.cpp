#include "src/ui/app_background/session_tasks/oauth_callback_finish.h"

#include <memory>

#include "src/models/white_space.h"
#include "src/ui/accounts_api/accounts_script.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/login/oauth_sign_in.h"
#include "src/ui/login/pending_signup.h"
#include "src/ui/login/sign_in_answers.h"
#include "src/ui/login/sign_in_texts.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/session/login_pin_check.h"
#include "src/ui/state/session/store_session.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"
#include "veltra/vdom/document.h"

namespace tavik::session_tasks {
namespace {

constexpr std::string_view kAuthStatusKey = "app_auth_status";

bool blank_text(std::string_view text) { return models::trim_white_space(text).empty(); }

bool signed_in() {
  const auto session = identity::load_account_session();
  return session && !blank_text(session->access_token());
}

}  // namespace

veltra::Task<void> finish_oauth_callback(std::string reader_script) {
  veltra::assert_main_thread("finish_oauth_callback");
  auto log = veltra::log::logger("session");
  if (signed_in()) {
    // Nothing a callback carries is for a window that is signed in: its
    // tokens are not even exchanged.
    log->info("finish_oauth_callback: refused a callback while signed in");
    co_return;
  }
  std::shared_ptr<veltra::ScriptEvaluator> script = veltra::evaluate(reader_script);
  auto message = co_await script->recv();
  if (!message) {
    log->info("finish_oauth_callback: the callback script sent nothing ({})", message.error().message);
    co_return;
  }
  std::optional<login::AuthActionResult> result;
  if (message->is_string()) result = login::decode_auth_action_text(message->get_ref<const std::string&>());
  if (!result) {
    log->info("finish_oauth_callback: the callback answer does not decode");
    co_return;
  }

  const bool pending = result->kind == "pending";
  const bool landing = pending || (result->ok && result->session);
  if (landing && signed_in()) {
    // A callback never replaces a live session: its sign-in was started
    // before this session landed (which voided it), or never here at all.
    log->info("finish_oauth_callback: refused a callback while signed in");
    co_return;
  }
  if (landing && !login::consume_oauth_client_state(result->state)) {
    // Another state, or none: a sign-in in progress keeps its own.
    log->info("finish_oauth_callback: refused a landing whose state is not this device's");
    local_store::put_string_value(kAuthStatusKey, login::kNotStartedHere);
    accounts_api::dispatch_auth_updated();
    co_return;
  }
  if (pending) {
    if (!blank_text(result->pending_token) && !blank_text(result->pending_email))
      login::store_pending_signup(result->pending_token, result->pending_email, "");
  } else if (result->ok && result->session && !blank_text(result->session->access_token())) {
    session::clear_login_pin_passed();
    session::store_session(*result->session, login::kSignedInStatus);
  } else if (!result->ok) {
    // A refusal changes no session, so the epoch stays: work running for
    // the session (a renewal) keeps its answer. It ends its own sign-in.
    login::consume_oauth_client_state(result->state);
    if (!blank_text(result->message) && !signed_in())
      local_store::put_string_value(kAuthStatusKey, result->message);
  }
  accounts_api::dispatch_auth_updated();
}

}  // namespace tavik::session_tasks
