/*
 * Keeps key/value rows in one SQLite database through a single connection and two statements
 * prepared once at opening. A batch goes through write_batch, which wraps write_changes in a
 * transaction, so a failing change undoes the ones before it. SQLite failures come back as
 * MediumError values with the message and extended code.
 */
#include "client_store/durable_medium.h"

#include <fmt/core.h>
#include <glib.h>

#include <cstdlib>
#include <system_error>

namespace app_client_store {

namespace {

// IF NOT EXISTS leaves a table that is already there as it is, even one with looser column rules.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID";

// Reads the connection's last error, so it must run before another call on db. A null db means
// SQLite could not even allocate the connection.
MediumError sqlite_error(sqlite3* db, std::string_view what) {
  if (!db) return MediumError{fmt::format("{}: out of memory", what), SQLITE_NOMEM};
  return MediumError{fmt::format("{}: {}", what, sqlite3_errmsg(db)), sqlite3_extended_errcode(db)};
}

std::expected<void, MediumError> exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    MediumError error{fmt::format("{}: {}", sql, message ? message : sqlite3_errmsg(db)),
                      sqlite3_extended_errcode(db)};
    sqlite3_free(message);
    return std::unexpected(std::move(error));
  }
  return {};
}

}  // namespace

std::expected<std::filesystem::path, MediumError> database_path(std::string_view db_name) {
  // A slash or a dot name would lead out of the data folder, and a NUL would cut the path short
  // where it is passed as a C string.
  if (db_name.empty() || db_name == "." || db_name == ".." || db_name.find('/') != std::string_view::npos ||
      db_name.find('\0') != std::string_view::npos) {
    return std::unexpected(MediumError{fmt::format("\"{}\" is not a usable database name", db_name)});
  }
  std::filesystem::path dir;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TAVIK_DATA_DIR"); env && *env) {
    dir = env;
  } else {
    dir = std::filesystem::path(g_get_user_data_dir()) / "tavik-chat";
  }
  return dir / fmt::format("{}.sqlite3", db_name);
}

std::expected<std::unique_ptr<SqliteMedium>, MediumError> SqliteMedium::open(
    const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    return std::unexpected(MediumError{
        fmt::format("cannot create the folder {}: {}", path.parent_path().string(), ec.message())});
  }
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<SqliteMedium> medium(new SqliteMedium(db));  // closes db on every path below
  if (rc != SQLITE_OK) return std::unexpected(sqlite_error(db, "open"));
  sqlite3_busy_timeout(db, 5000);
  // A removed value is overwritten, not only unlinked, in the pages it leaves.
  for (const char* sql :
       {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA secure_delete=ON", kSchema}) {
    if (auto ok = exec(db, sql); !ok) return std::unexpected(ok.error());
  }
  // Prepared after the schema ran, since preparing needs the table to exist. The upsert replaces
  // the value of a key that already has a row.
  if (sqlite3_prepare_v3(db,
                         "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                         "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                         -1, SQLITE_PREPARE_PERSISTENT, &medium->upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db, "DELETE FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &medium->remove_,
                         nullptr) != SQLITE_OK) {
    return std::unexpected(sqlite_error(db, "prepare"));
  }
  return medium;
}

SqliteMedium::~SqliteMedium() {
  // Statements go before their connection. After a failed open these pointers are null, which
  // SQLite accepts as nothing to do.
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  sqlite3_close_v2(db_);
}

std::expected<void, MediumError> SqliteMedium::write_batch(const std::vector<BatchChange>& changes) {
  // IMMEDIATE takes the write lock at the start, so a lock held elsewhere fails the batch before a
  // change is made.
  if (auto ok = exec(db_, "BEGIN IMMEDIATE"); !ok) return ok;
  auto written = write_changes(changes);
  if (written) written = exec(db_, "COMMIT");
  if (!written) exec(db_, "ROLLBACK");  // may fail when SQLite already rolled back
  return written;
}

std::expected<void, MediumError> SqliteMedium::checkpoint() {
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
    return std::unexpected(sqlite_error(db_, "checkpoint"));
  }
  return {};
}

std::expected<void, MediumError> SqliteMedium::compact() {
  // In WAL mode the rebuilt pages go to the WAL first; until the checkpoint the database file
  // still has the old ones.
  if (auto vacuumed = exec(db_, "VACUUM"); !vacuumed) return vacuumed;
  return checkpoint();
}

std::expected<void, MediumError> SqliteMedium::write_changes(const std::vector<BatchChange>& changes) {
  for (const BatchChange& change : changes) {
    // No bytes means delete, while an empty string is a value and is stored. Deleting a key that
    // has no row succeeds.
    sqlite3_stmt* s = change.bytes ? upsert_ : remove_;
    sqlite3_reset(s);
    sqlite3_bind_text64(s, 1, change.key.data(), change.key.size(), SQLITE_STATIC, SQLITE_UTF8);
    // data() of an empty string is not null, so an empty value stays a zero-length blob.
    if (change.bytes) sqlite3_bind_blob64(s, 2, change.bytes->data(), change.bytes->size(), SQLITE_STATIC);
    const int rc = sqlite3_step(s);
    std::optional<MediumError> error;
    // The message is taken before the reset below, while the connection still reports the failed
    // step.
    if (rc != SQLITE_DONE) error = sqlite_error(db_, fmt::format("write of key {}", change.key));
    sqlite3_reset(s);
    // SQLITE_STATIC binds the change's own memory without a copy. Clearing keeps the long-lived
    // statement from pointing at strings that are gone after the batch.
    sqlite3_clear_bindings(s);
    if (error) return std::unexpected(std::move(*error));
  }
  return {};
}

}  // namespace app_client_store
