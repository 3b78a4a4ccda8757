#pragma once
// The scheduled deletion of the own account: its state, the request that
// schedules it (the service keeps a 14-day cool-down) and the one that
// cancels it. Both posts carry an empty protobuf body. Each answer passes the
// send-result observer and the response gate. Main thread only.

#include <expected>

#include "src/ui/chat_messages_api/account/proto/account_records.pb.h"
#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::api {

// GET "/v1/account/delete/status".
veltra::Task<std::expected<AccountDeletionState, ApiError>> fetch_account_deletion_state();

// POST "/v1/account/delete".
veltra::Task<std::expected<AccountDeletionState, ApiError>> request_account_deletion();

// POST "/v1/account/delete/cancel"; the answer's body is not read.
veltra::Task<std::expected<void, ApiError>> cancel_account_deletion();

}  // namespace tavik::api
