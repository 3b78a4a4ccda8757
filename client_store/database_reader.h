#pragma once
// Reading the store's database without writing into it. A sound file is read
// in one scan; when damage stops the scan, every row that can still be found
// is read on its own, so one bad page costs only the rows on it.

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "client_store/durable_medium.h"

namespace app_client_store {

struct DatabaseRead {
  StoredRows stored;  // every row that could be read
  bool damaged = false;
  std::string damage;                  // SQLite's words for it, for the log
  std::vector<std::string> lost_rows;  // listed but unreadable, described for the log
  bool listing_incomplete = false;     // damage hid keys: their rows are lost uncounted
  bool wal_skipped = false;            // read as immutable with a -wal beside it
};

// A database without the store's table reads as empty. Errors when the file
// cannot be read for another reason than damage (it cannot be opened, it is
// locked, an I/O error). With `writable_folder` false the database is read as
// immutable when its WAL index cannot be made beside it.
std::expected<DatabaseRead, MediumError> read_database(const std::filesystem::path& path,
                                                       bool writable_folder);

// Whether a SQLite result code says the file is damaged (not a transient or
// access problem).
bool is_damage(int sqlite_code);

}  // namespace app_client_store
