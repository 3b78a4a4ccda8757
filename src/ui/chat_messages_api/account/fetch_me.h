#pragma once
// The own account record: GET /v1/me, and the layout it is stored in as
// MeResp under "app.chat.me". The me sync stores it and derives the local
// state. Main thread only.

#include <expected>

#include "src/ui/chat_messages_api/account/proto/account_records.pb.h"
#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/chat_messages_api/proto/me_records.pb.h"
#include "veltra/task.h"

namespace tavik::api {

// The stored layout of an answer: strings only when not empty, numbers only
// when not zero, the moderation sub-record always (all false when absent).
MeResp me_resp_from_response(const MeResponse& answer);

// A refusal passes the response gate first.
veltra::Task<std::expected<MeResponse, ApiError>> fetch_me();

}  // namespace tavik::api
