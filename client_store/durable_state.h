#pragma once
// Internal: the process's link to its durable medium, shared by hydration,
// the flush rounds and flush_now. The medium itself is used on the blocking
// pool and, for the final flush, on the main thread; its mutex serialises them.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "client_store/durable_medium.h"

namespace app_client_store::detail {

enum class Durability : std::uint8_t {
  unopened,     // no attempt yet
  durable,      // the database is open
  memory_only,  // it could not be opened; the store lives in memory
};

struct DurableState {
  std::mutex mutex;                      // guards `medium` and every call into it
  std::unique_ptr<SqliteMedium> medium;  // set while durable
  std::atomic<Durability> durability{Durability::unopened};
};

DurableState& durable_state();

// With the mutex held: opens the database named by init on the first call.
// On failure the store turns memory-only and the returned error says why
// (reported once by the caller); later calls return the same state silently.
std::expected<void, MediumError> open_medium_locked(DurableState& state);

// Logs the failure to open once, saying that the store stays in memory.
void report_memory_only(const MediumError& error);

}  // namespace app_client_store::detail
