#pragma once
// The per-user state record on the server: GET and POST /v1/me/state
// (protobuf UserStateSnapshot). The requests write nothing: the user-state
// sync builds what is sent and applies what is read.

#include <expected>
#include <string>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"
#include "wire/proto/user_state.pb.h"

namespace tavik::api {

// The server's snapshot; an answer that does not decode is MalformedResponse.
veltra::Task<std::expected<wire::UserStateSnapshot, ApiError>> fetch_user_state();

// Sends the encoded snapshot; only the status of the answer is used.
veltra::Task<std::expected<void, ApiError>> post_user_state(std::string encoded_snapshot);

}  // namespace tavik::api
