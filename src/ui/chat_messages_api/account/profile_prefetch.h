#pragma once
// Background profile lookups for renderers: a render that finds no usable
// cached profile asks here and re-renders when PROFILE_CACHE_VERSION moves.
// One task batches the asks: per pass up to 64 account keys in one lookup
// and up to 32 user names. Main thread only.

#include <string_view>

#include "veltra/task.h"

namespace tavik::api {

// Queues an account key unless its cached entry has an avatar or a lookup
// already left it without a name.
void request_profile_by_id(std::string_view account_key);

// Queues a user name unless it is an account key, is cached with a display
// name, or was already resolved in this run.
void request_profile_by_name(std::string_view name);

// Runs for as long as the background tasks run.
veltra::Task<void> profile_prefetch_task();

namespace testing {
std::size_t pending_profile_ids();
std::size_t pending_profile_names();
std::size_t profile_prefetch_passes();
}  // namespace testing

}  // namespace tavik::api
