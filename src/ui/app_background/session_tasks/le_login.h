#pragma once
// The Law Enforcement sign-in (POST /v1/le/login with an empty protobuf
// body) that both Law Enforcement tasks await. Main thread only.

#include <expected>
#include <string>
#include <string_view>

#include "veltra/task.h"

namespace tavik::session_tasks {

inline constexpr std::string_view kLeLoginFailedText = "Sign-in did not complete. Please try again.";

// Nothing when the service answers a LeLoginResponse with ok set; any other
// outcome (no session, a refusal, an unreadable answer, ok unset) is
// kLeLoginFailedText.
veltra::Task<std::expected<void, std::string>> le_login();

}  // namespace tavik::session_tasks
