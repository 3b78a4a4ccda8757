#pragma once
// The friendship action of the chat API (POST /v1/friendships/action):
// "cancel" withdraws a sent friend request, "delete" removes a friend. The
// request writes no state but the response gate's notice state; the friend
// state applies the outcome. Main thread only.

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::api {

// Forbidden and nothing sent while a Law Enforcement inspection runs;
// SignedOut without a session. The other account's key is trimmed and
// replaced by its cached profile's account id when there is one; the
// note is written only when it is not blank. A 403 passes the response gate.
veltra::Task<std::expected<void, ApiError>> post_friendship_action(std::string other_account,
                                                                   std::string action,
                                                                   std::optional<std::string> note,
                                                                   std::vector<std::string> tags);

// The user text of a failed friend action.
std::string friend_error_text(const ApiError& error);

// The error as a log line names it: its kind, and the status for Other
// ("Other(502)").
std::string friend_error_log_text(const ApiError& error);

}  // namespace tavik::api
