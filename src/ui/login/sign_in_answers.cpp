/*
 * Decodes the answers of the sign-in scripts and of the poll into typed results. Each decoder
 * wants an object, reads its texts through read_texts and its session through read_session, and
 * returns nothing when a text has the wrong type. Unknown members are ignored, and an absent or
 * null one leaves the field at its default. A broken session refuses an action or poll answer, but
 * not a landing.
 */
#include "src/ui/login/sign_in_answers.h"

#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "src/models/account_session_json.h"
#include "src/models/strict_json.h"

namespace tavik::login {
namespace {

// Fills each target from its member: a string, or absent / null (empty).
// False when a member holds anything else.
bool read_texts(const nlohmann::json& object,
                std::initializer_list<std::pair<const char*, std::string*>> fields) {
  for (const auto& [name, target] : fields) {
    const auto it = object.find(name);
    // Skipping leaves the target as it was, which in the callers below is the default of a fresh
    // result.
    if (it == object.end() || it->is_null()) continue;
    // Earlier targets may be filled by now, so a caller must drop its result on false, as the
    // decoders here do.
    if (!it->is_string()) return false;
    *target = it->get<std::string>();
  }
  return true;
}

// The session member: absent or null is none; an object must decode.
bool read_session(const nlohmann::json& object, std::optional<models::AccountSession>& out) {
  const auto it = object.find("session");
  if (it == object.end() || it->is_null()) return true;
  auto session = models::decode_account_session_json(*it);
  if (!session) return false;
  // Reached only after a full decode, so on false `out` is untouched.
  out = std::move(*session);
  return true;
}

}  // namespace

std::optional<AuthActionResult> decode_auth_action_result(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  AuthActionResult result;
  // An absent or null "ok" keeps the default, while a text such as "true" refuses the whole
  // answer.
  if (const auto ok = value.find("ok"); ok != value.end() && !ok->is_null()) {
    if (!ok->is_boolean()) return std::nullopt;
    result.ok = ok->get<bool>();
  }
  if (!read_texts(value, {{"message", &result.message},
                          {"kind", &result.kind},
                          {"pending_token", &result.pending_token},
                          {"pending_email", &result.pending_email},
                          {"error", &result.error},
                          {"state", &result.state},
                          {"appeal_token", &result.appeal_token}}))
    return std::nullopt;
  if (!read_session(value, result.session)) return std::nullopt;
  return result;
}

std::optional<AuthActionResult> decode_auth_action_text(std::string_view text) {
  auto value = models::parse_json_bounded(text);
  // Text that does not parse ends like an answer of the wrong shape: no result.
  if (!value) return std::nullopt;
  return decode_auth_action_result(*value);
}

std::optional<MagicPollResponse> decode_magic_poll_response(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  MagicPollResponse response;
  if (!read_texts(value, {{"status", &response.status},
                          {"message", &response.message},
                          {"tavikaccountid", &response.tavikaccountid},
                          {"appeal_token", &response.appeal_token},
                          {"pending_signup_token", &response.pending_signup_token},
                          {"email", &response.email},
                          {"display_name_hint", &response.display_name_hint}}))
    return std::nullopt;
  if (!read_session(value, response.session)) return std::nullopt;
  return response;
}

std::optional<SignInLanding> decode_sign_in_landing(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  SignInLanding landing;
  if (!read_texts(value, {{"kind", &landing.kind},
                          {"pending_token", &landing.pending_token},
                          {"email", &landing.email},
                          {"state", &landing.state},
                          {"auth_error", &landing.auth_error},
                          {"auth_error_detail", &landing.auth_error_detail}}))
    return std::nullopt;
  // A landing with a bad session still counts, just without it, so that its kind, state and
  // auth_error reach the caller. For example, {"auth_error": "x", "session": 5} gives a landing
  // with that error and no session.
  if (!read_session(value, landing.session)) landing.session.reset();
  return landing;
}

}  // namespace tavik::login
