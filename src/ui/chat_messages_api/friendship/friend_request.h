#pragma once
// A friend request to another account (POST /v1/friend-requests). Its answer
// skips the general response gate and the send observer: a 403 says whether
// the recipient blocked the user. The request writes no state; the friend
// state applies the outcome. Main thread only.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"
#include "wire/proto/friendship_records.pb.h"

namespace tavik::api {

// The source as the service takes it: "nearby", "phone", "username",
// "profile_link", "friend_request", or "group:" followed by at least one
// character; anything else (letter case included) is "username".
std::string normalize_friend_request_source(std::string_view source);

struct FriendRequestPost {
  std::optional<std::string> recipient_id;  // written when not blank
  std::string recipient_handle;             // written unchanged when not blank
  std::string source;                       // normalised before it is written
  std::vector<std::string> tags;
};

// Forbidden without sending while a Law Enforcement inspection runs;
// SignedOut without a session. 400 BadRequest(body), 401 Unauthorized,
// 403 Blocked when its JSON "error" is "blocked", else Forbidden (a JSON
// body first reaches the ban gate), 404 NotFound, other statuses Other,
// a 2xx that does not decode MalformedResponse.
veltra::Task<std::expected<wire::SendFriendRequestResponse, ApiError>> post_friend_request(
    FriendRequestPost request);

}  // namespace tavik::api
