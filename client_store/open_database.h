#pragma once
// Opening the store's database file for the process: read what it holds
// first, then decide where changes go. A damaged file is never written into:
// it is set aside (kept beside, named with the time) and a new database takes
// the rows that could be read. A folder that takes no writes is only read.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <memory>

#include "client_store/durable_medium.h"
#include "client_store/store_health.h"

namespace app_client_store {

struct OpenedDatabase {
  std::unique_ptr<SqliteMedium> medium;  // null: changes cannot be saved
  StoredRows stored;                     // for hydration
  bool rows_unsaved = false;             // salvaged rows the new database did not take
  StoreHealth health;
};

// Runs on the blocking pool; logs what went wrong as it goes.
OpenedDatabase open_store_database(const std::filesystem::path& path);

// Moves the database and its -wal and -shm to "<name>.damaged-<UTC time>"
// beside it. Returns the new path of the database file.
std::expected<std::filesystem::path, MediumError> set_damaged_database_aside(
    const std::filesystem::path& path);

// Removes every copy that set_damaged_database_aside kept of `path` (each
// "<name>.damaged-<time>" and its -wal and -shm). Returns how many files went;
// errors name the first file that could not be removed (the rest are still
// tried).
std::expected<std::size_t, MediumError> remove_damaged_database_copies(const std::filesystem::path& path);

}  // namespace app_client_store
