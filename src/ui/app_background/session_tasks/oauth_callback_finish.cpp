#include "src/ui/app_background/session_tasks/oauth_callback_finish.h"

#include <memory>

#include "src/models/session_epoch.h"
#include "src/models/white_space.h"
#include "src/ui/accounts_api/accounts_script.h"
#include "src/ui/app/session/login_pin_check.h"
#include "src/ui/app/session/store_session.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/login/oauth_sign_in.h"
#include "src/ui/login/pending_signup.h"
#include "src/ui/login/sign_in_answers.h"
#include "src/ui/login/sign_in_texts.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"
#include "veltra/vdom/document.h"

namespace tavik::session_tasks {
namespace {

constexpr std::string_view kAuthStatusKey = "app_auth_status";

bool blank(std::string_view text) { return models::trim_white_space(text).empty(); }

}  // namespace

veltra::Task<void> finish_oauth_callback(std::string reader_script) {
  veltra::assert_main_thread("finish_oauth_callback");
  std::shared_ptr<veltra::ScriptEvaluator> script = veltra::evaluate(reader_script);
  auto message = co_await script->recv();
  auto log = veltra::log::logger("session");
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

  const std::string expected(models::trim_white_space(login::take_oauth_client_state()));
  const bool verified = !expected.empty() && expected == models::trim_white_space(result->state);
  const bool pending = result->kind == "pending";
  const bool landing = pending || (result->ok && result->session);
  if (landing && !verified) {
    log->info("finish_oauth_callback: refused a landing whose state is not this device's");
    local_store::put_string_value(kAuthStatusKey, login::kNotStartedHere);
    models::bump_session_epoch();
    accounts_api::dispatch_auth_updated();
    co_return;
  }
  if (pending) {
    if (!blank(result->pending_token) && !blank(result->pending_email))
      login::store_pending_signup(result->pending_token, result->pending_email, "");
  } else if (result->ok && result->session && !blank(result->session->access_token())) {
    session::clear_login_pin_passed();
    session::store_session(*result->session, login::kSignedInStatus);
  } else if (!result->ok && !blank(result->message)) {
    local_store::put_string_value(kAuthStatusKey, result->message);
    models::bump_session_epoch();
  }
  accounts_api::dispatch_auth_updated();
}

}  // namespace tavik::session_tasks
