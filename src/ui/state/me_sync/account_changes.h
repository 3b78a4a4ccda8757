#pragma once
// Changes of the own account that end with a fresh record, so the cached
// record shows what the service accepted. Each returns the request's outcome
// unchanged. Main thread only.

#include <cstdint>
#include <expected>
#include <string>

#include "src/ui/chat_messages_api/account/account_writes.h"
#include "veltra/task.h"

namespace tavik::me_sync {

// Then renames the user's rows in the groups' member lists (for a new display
// name) and drops the own cached profiles (which fetches the record once
// more).
veltra::Task<std::expected<api::AccountProfile, api::ApiError>> update_account_fields(
    api::AccountFields fields);

// A 400 shows the service's reason (or a fixed text) as a toast.
veltra::Task<std::expected<void, api::ApiError>> change_phone(std::string phone);

veltra::Task<std::expected<void, api::ApiError>> set_username(std::string username);

veltra::Task<std::expected<void, api::ApiError>> set_timezone(std::int32_t offset_minutes);

}  // namespace tavik::me_sync
