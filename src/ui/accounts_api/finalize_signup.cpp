/*
 * Builds the sign-up completion script and turns its JSON answer into a typed result. The inputs
 * become constants set before the fixed script body, which uses them by name. Decoding is all or
 * nothing: one field of the wrong type rejects the whole answer.
 */
#include "src/ui/accounts_api/finalize_signup.h"

#include <nlohmann/json.hpp>

#include "src/models/account_session_json.h"
#include "src/models/script_literal.h"

namespace tavik::accounts_api {

// Without extern, a const at namespace scope would have internal linkage and this would be a
// definition.
extern const std::string_view kFinalizeSignupScript;

namespace {

// A missing or null member reads as empty; any other non-text fails.
bool read_text(const nlohmann::json& object, const char* name, std::string& out) {
  const auto it = object.find(name);
  // The output keeps its value, which is empty because the result is freshly built.
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::string build_finalize_signup_script(std::string_view url, std::string_view token, std::string_view phone,
                                         std::string_view handle_suggestion) {
  std::string script = "const signupUrl = " + models::script_string(url) +
                       ";\nconst pendingToken = " + models::script_string(token) +
                       ";\nconst phone = " + models::script_string(phone) +
                       ";\nconst handleSuggestion = " + models::script_string(handle_suggestion) + ";\n";
  script += kFinalizeSignupScript;
  return script;
}

std::optional<FinalizeSignupResult> decode_finalize_signup_result(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  FinalizeSignupResult result;
  const auto ok = value.find("ok");
  if (ok == value.end() || !ok->is_boolean()) return std::nullopt;
  result.ok = ok->get<bool>();
  if (!read_text(value, "message", result.message) || !read_text(value, "status", result.status))
    return std::nullopt;
  // A null session leaves the member unset; a text such as "a" reaches the decoder and fails the
  // whole answer.
  if (const auto session = value.find("session"); session != value.end() && !session->is_null()) {
    auto decoded = models::decode_account_session_json(*session);
    if (!decoded) return std::nullopt;
    result.session = std::move(*decoded);
  }
  return result;
}

}  // namespace tavik::accounts_api
