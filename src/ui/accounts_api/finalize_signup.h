#pragma once
// The sign-up completion request (POST "/auth/finalize-signup"
// {pending_signup_token, phone, handle_suggestion}) as a page script, and the
// reading of its answer.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "src/models/proto/account_session.pb.h"

namespace tavik::accounts_api {

// The script with the URL, the token, the phone and the handle suggestion
// put in as JSON-quoted constants (invalid UTF-8 becomes U+FFFD). It returns
// {ok, message, session, status}: ok only with a 2xx answer whose session
// holds an access token and an e-mail; message "Signup complete.", else the
// service's message (trimmed), its error word or a fixed text; status the
// service's status word ("pending_expired": the token is spent), else "".
std::string build_finalize_signup_script(std::string_view url, std::string_view token, std::string_view phone,
                                         std::string_view handle_suggestion);

struct FinalizeSignupResult {
  bool ok = false;
  std::string message;
  std::optional<models::AccountSession> session;
  std::string status;
};

// None unless the value is an object whose "ok" is a boolean, "message" and
// "status" texts (a missing or null one reads as empty) and "session" null,
// missing or a session that decodes.
std::optional<FinalizeSignupResult> decode_finalize_signup_result(const nlohmann::json& value);

}  // namespace tavik::accounts_api
