/*
 * Signs a reviewer account in by running a script in the page and sorting its answer into signals
 * and stored state. The task checks the PIN, builds the script, awaits it and decodes the answer;
 * a failed or unreadable answer becomes a result with only a message, so it takes the same path as
 * a refusal. The dialog closes when its account signal is emptied and stays open when its error
 * signal is set.
 */
#include "src/ui/login/reviewer_sign_in.h"

#include <algorithm>
#include <utility>

#include "config/app_config.h"
#include "src/models/script_literal.h"
#include "src/models/white_space.h"
#include "src/ui/accounts_api/accounts_script.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/login/sign_in_answers.h"
#include "src/ui/login/sign_in_texts.h"
#include "src/ui/state/session/login_pin_check.h"
#include "src/ui/state/session/store_session.h"
#include "src/ui/state/ui_flags/moderation_notices.h"
#include "veltra/main_thread.h"

namespace tavik::login {

extern const std::string_view kReviewPinScript;

namespace {

// Compares against '0' to '9' directly, so the locale plays no part: "12345678a" has the right
// length but fails on its last character.
bool nine_digits(std::string_view pin) {
  return pin.size() == 9 && std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string build_review_pin_script(std::string_view review_url, std::string_view pin,
                                    std::string_view account) {
  // The three constants must stand before the fixed script body that uses them. Each value goes
  // through script_string, so a quote inside it cannot end the literal early.
  std::string script = "const reviewUrl = " + models::script_string(review_url) +
                       ";\nconst pin = " + models::script_string(pin) +
                       ";\nconst account = " + models::script_string(account) + ";\n";
  script += kReviewPinScript;
  return script;
}

std::string reviewer_error_text(std::string_view message) {
  const std::string trimmed(models::trim_white_space(message));
  const std::string& support = config::app_config().support.email;
  if (trimmed == "account_banned") return default_ban_message();
  if (trimmed == "not_on_allowlist")
    return "This account isn\u2019t authorised for access. Contact " + support +
           " if you think that\u2019s wrong.";
  if (trimmed == "allowlist_unavailable")
    return "Couldn\u2019t verify access right now. Try again in a minute \u2014 if it keeps failing, email " +
           support + ".";
  return trimmed;
}

veltra::Task<void> reviewer_pin_sign_in_task(std::string pin, std::string account, ReviewerSignals s) {
  veltra::assert_main_thread("reviewer_pin_sign_in_task");
  // submit_reviewer checks only the length, so the digits are checked here. This early exit has to
  // clear `busy` itself, because it skips the clearing at the end.
  if (!nine_digits(pin)) {
    s.error.set("Enter the 9-digit reviewer PIN.");
    s.busy.set(false);
    co_return;
  }
  auto answer = co_await accounts_api::run_accounts_script(
      build_review_pin_script(api::accounts_url("/auth/review-pin"), pin, account));
  AuthActionResult result;
  if (!answer) {
    result.message = "Could not verify PIN.";
  } else if (auto decoded = decode_auth_action_result(*answer)) {
    result = std::move(*decoded);
  } else {
    result.message = "Could not read PIN response.";
  }
  if (result.session) {
    // The earlier PIN pass is dropped before the new session is stored, and the update is
    // announced only once the session is there to be read.
    session::clear_login_pin_passed();
    session::store_session(*result.session, result.message);
    accounts_api::dispatch_auth_updated();
  }
  if (result.ok && models::trim_white_space(result.message).empty()) result.message = kSignedInStatus;
  if (result.ok) {
    // Either sign is enough for a ban: the error code, or an appeal token without that code. The
    // dialog closes first, then the notice takes over.
    s.account.set(std::nullopt);
  } else if (result.error == "account_banned" || !result.appeal_token.empty()) {
    s.account.set(std::nullopt);
    std::optional<std::string> appeal;
    if (!result.appeal_token.empty()) appeal = result.appeal_token;
    ui_flags::raise_banned_account_notice(result.message, std::move(appeal));
  } else {
    s.error.set(reviewer_error_text(result.message));
  }
  // Reached by success, ban and refusal alike; while `busy` is true, close_reviewer ignores the
  // user's attempts to close the dialog.
  s.busy.set(false);
}

}  // namespace tavik::login
