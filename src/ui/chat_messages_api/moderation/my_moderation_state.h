#pragma once
// The account's moderation state on the moderation service, looked up with
// an appeal token (the banned card holds one after the session ended). The
// answer is decoded strictly: a field key of 0, a truncated field or a field
// of the wrong wire type refuses the whole answer. Main thread only.

#include <expected>
#include <string>

#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/state/ui_flags/notice_records.h"
#include "veltra/task.h"
#include "wire/proto/moderation_records.pb.h"

namespace tavik::api {

// GET {moderation base}/my-state with "Bearer <token>". Network without a
// services directory or in transport, SignedOut for an empty token, the
// status's error outside 200 to 299 (no response gate: the session is
// already over), MalformedResponse for a body that does not decode.
veltra::Task<std::expected<wire::ModerationLookupResponse, ApiError>> fetch_my_moderation_state(
    std::string token);

// "pending" is Pending, "rejected" is Rejected with the decision time (none
// when absent); anything else, and a failed lookup, is NotAppealed.
ui_flags::AppealStatus appeal_status_of(
    const std::expected<wire::ModerationLookupResponse, ApiError>& lookup);

}  // namespace tavik::api
