#pragma once
// The service's lootbox count and last credited hour. Returned, not applied:
// the lootbox state owns them. Main thread only.

#include <expected>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"
#include "wire/proto/lootbox_records.pb.h"

namespace tavik::api {

// GET /v1/brainrots/lootboxes; SignedOut without sending when there is no
// token. The answer's fields are as the service sent them (box_count may be
// negative).
veltra::Task<std::expected<wire::LootboxBalanceResponse, ApiError>> fetch_lootbox_balance();

}  // namespace tavik::api
