#pragma once
// Internal: the process's link to its durable medium, shared by hydration,
// the flush rounds and flush_now. The medium itself is used on the blocking
// pool and, for the final flush, on the main thread; its mutex serialises them.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "client_store/open_database.h"

namespace app_client_store::detail {

enum class Durability : std::uint8_t {
  unopened,     // no attempt yet
  durable,      // the database is open
  memory_only,  // changes cannot be saved; the store lives in memory
  closed,       // closed at exit
};

struct DurableState {
  std::mutex mutex;                      // guards `medium` and every call into it
  std::unique_ptr<SqliteMedium> medium;  // set while durable
  std::atomic<Durability> durability{Durability::unopened};
  // What opening read and found, until hydration takes it.
  std::optional<OpenedDatabase> opened;
  // The database file opening looked at; empty before, or when it had none.
  std::filesystem::path path;
};

DurableState& durable_state();

// With the mutex held: opens the database named by init on the first call
// (open_store_database, which logs what went wrong) and keeps what it read
// for hydration. Without a medium afterwards the store is memory-only; later
// calls change nothing.
void open_medium_locked(DurableState& state);

}  // namespace app_client_store::detail
