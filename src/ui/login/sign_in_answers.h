#pragma once
// What the sign-in page scripts answer, read on the native side. Every
// answer comes from the page and carries text from outside (a callback URL,
// a service's body): the readers never fail loudly, they return none for a
// value that is not the expected object or whose members have the wrong
// type. A missing or null member reads as empty. Pure functions.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "src/models/proto/account_session.pb.h"

namespace tavik::login {

// The result of a sign-in script (the callback reader, the link start).
struct AuthActionResult {
  bool ok = false;
  std::string message;
  std::optional<models::AccountSession> session;
  std::string kind;  // "pending" for a pending sign-up
  std::string pending_token;
  std::string pending_email;
  std::string error;
  std::string state;  // the client state the accounts service echoed
  std::string appeal_token;
};

// None for a value that is no object, a member of the wrong type or a
// session that does not decode.
std::optional<AuthActionResult> decode_auth_action_result(const nlohmann::json& value);
// The same for the JSON text the callback reader sends (parsed with the
// nesting bound).
std::optional<AuthActionResult> decode_auth_action_text(std::string_view text);

// The link poll's answer.
struct MagicPollResponse {
  std::string status;
  std::string message;
  std::string tavikaccountid;
  std::string appeal_token;
  std::optional<models::AccountSession> session;
  std::string pending_signup_token;
  std::string email;
  std::string display_name_hint;
};

// Unknown members are ignored; none as for decode_auth_action_result.
std::optional<MagicPollResponse> decode_magic_poll_response(const nlohmann::json& value);

// A landing read from the page's address.
struct SignInLanding {
  std::string kind;  // "", "pending" or "session"
  std::string pending_token;
  std::string email;
  // None when absent or when it does not decode (the landing then has no
  // session, and the rest of the result still counts).
  std::optional<models::AccountSession> session;
  std::string state;
  std::string auth_error;
  std::string auth_error_detail;
};

// None for a value that is no object or a text member of the wrong type.
std::optional<SignInLanding> decode_sign_in_landing(const nlohmann::json& value);

}  // namespace tavik::login
