#pragma once
// The JSON form of AccountSession that the sign-in and session-refresh page
// scripts exchange with the application:
//   {"tavikaccountid":"...","email":"...","access_token":"...",
//    "refresh_token":"...","expires_at":1767225600,"pin_required":false}
// (compact, members in this order, null for an unknown expiry).

#include <concepts>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "src/models/proto/account_session.pb.h"

namespace tavik::models {

struct SessionJsonError {
  std::string message;
};

// Fails only for a text field that is not valid UTF-8.
std::expected<std::string, SessionJsonError> encode_account_session_json(const AccountSession& session);

// Members may come in any order and unknown ones are ignored; a missing text
// reads as empty, a missing or null "expires_at" as absent, a missing
// "pin_required" as false. Anything else fails the whole read: a text that is
// no JSON object, a member given twice, or a member of the wrong type (texts
// must be strings, "expires_at" a whole number in 64 bits or null,
// "pin_required" a boolean).
std::expected<AccountSession, SessionJsonError> decode_account_session_json(std::string_view text);

namespace detail {
std::expected<AccountSession, SessionJsonError> decode_account_session_value(const nlohmann::json& value);
}  // namespace detail

// For a value parsed already. A doubled member can no longer be seen in it,
// so callers holding the text use the overload above. (A template only so
// that a text argument never converts to a JSON value.)
template <std::same_as<nlohmann::json> Json>
std::expected<AccountSession, SessionJsonError> decode_account_session_json(const Json& value) {
  return detail::decode_account_session_value(value);
}

}  // namespace tavik::models
