#pragma once
// The durable medium of the client store: one SQLite database (WAL) with one
// row per key, whose removed values are overwritten (secure_delete). Not
// thread-safe: its owner serialises every call.

#include <sqlite3.h>

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app_client_store {

struct MediumError {
  std::string message;
  int sqlite_code = 0;  // the extended result code, 0 when SQLite did not fail
};

// Where the database of `db_name` lives: $TAVIK_DATA_DIR when set, else the
// user's data directory + "/tavik-chat", and the file "<db_name>.sqlite3".
std::expected<std::filesystem::path, MediumError> database_path(std::string_view db_name);

// Rows as read from a database (see database_reader.h).
struct StoredRows {
  std::vector<std::pair<std::string, std::string>> rows;
  // Rows that hold no usable value (NULL, a number, text, or a key that is
  // not text), each described for the log. They read as absent.
  std::vector<std::string> corrupt;
};

// One change of a flush batch: the key's bytes to store, or none to delete it.
struct BatchChange {
  std::string key;
  std::optional<std::string> bytes;
};

class SqliteMedium {
 public:
  // Opens or creates the database (and its folder) and its table, for
  // writing. Read it first with read_database: opening may write into it.
  static std::expected<std::unique_ptr<SqliteMedium>, MediumError> open(const std::filesystem::path& path);
  ~SqliteMedium();
  SqliteMedium(const SqliteMedium&) = delete;
  SqliteMedium& operator=(const SqliteMedium&) = delete;

  // Writes every change in one transaction; on failure nothing is written.
  std::expected<void, MediumError> write_batch(const std::vector<BatchChange>& changes);

  // Moves the WAL's pages into the database and empties the WAL.
  std::expected<void, MediumError> checkpoint();

  // Rebuilds the database from its rows alone (VACUUM), then checkpoints:
  // afterwards neither file holds a value that was removed.
  std::expected<void, MediumError> compact();

 private:
  explicit SqliteMedium(sqlite3* db) : db_(db) {}
  std::expected<void, MediumError> write_changes(const std::vector<BatchChange>& changes);

  sqlite3* db_;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
};

}  // namespace app_client_store
