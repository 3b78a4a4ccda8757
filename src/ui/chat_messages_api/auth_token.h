#pragma once
// The bearer token of every authenticated request.

#include <optional>
#include <string>

namespace tavik::api {

// The stored session's access token; none when signed out (no session, or
// the sign-out stamp set) or when the token is empty. Main thread only.
std::optional<std::string> auth_token();

}  // namespace tavik::api
