#include "client_store/database_reader.h"

#include <fmt/core.h>
#include <sqlite3.h>

#include <memory>
#include <system_error>
#include <unordered_set>

namespace app_client_store {

namespace {

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
struct FreeValue {
  void operator()(sqlite3_value* v) const { sqlite3_value_free(v); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
using Value = std::unique_ptr<sqlite3_value, FreeValue>;

MediumError error_of(sqlite3* db, std::string_view what) {
  return MediumError{fmt::format("{}: {}", what, sqlite3_errmsg(db)), sqlite3_extended_errcode(db)};
}

const char* type_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a float";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "NULL";
  }
}

// A stored key for the log, whatever it holds.
std::string describe_key(sqlite3_value* key) {
  const int type = sqlite3_value_type(key);
  if (type == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(key));
    return fmt::format("\"{}\"", std::string_view(text ? text : "", sqlite3_value_bytes(key)));
  }
  return fmt::format("({} key)", type_name(type));
}

// Files named by URI, so that read-only flags can ride along.
std::string uri_of(const std::filesystem::path& path, bool immutable) {
  std::string uri = "file:";
  for (char c : std::filesystem::absolute(path).string()) {
    if (c == '%' || c == '?' || c == '#') {
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      uri += c;
    }
  }
  uri += immutable ? "?mode=ro&immutable=1" : "?mode=ro";
  return uri;
}

// Takes one row of (key, value) into `out`: a text key with a blob value is a
// row; anything else is described as corrupt and reads as absent.
void take_row(sqlite3_stmt* row, DatabaseRead& out) {
  sqlite3_value* key = sqlite3_column_value(row, 0);
  const int value_type = sqlite3_column_type(row, 1);
  if (sqlite3_value_type(key) != SQLITE_TEXT || value_type != SQLITE_BLOB) {
    out.stored.corrupt.push_back(fmt::format("key {} holds {}", describe_key(key), type_name(value_type)));
    return;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(key));
  std::string key_text(text ? text : "", sqlite3_value_bytes(key));
  const auto* blob = static_cast<const char*>(sqlite3_column_blob(row, 1));
  const int size = sqlite3_column_bytes(row, 1);
  out.stored.rows.emplace_back(std::move(key_text), blob ? std::string(blob, size) : std::string());
}

// A value's identity for de-duplication: its type, then its bytes.
std::string identity_of(sqlite3_value* v) {
  const auto* bytes = static_cast<const char*>(sqlite3_value_blob(v));
  std::string id(1, static_cast<char>(sqlite3_value_type(v)));
  id.append(bytes ? bytes : "", sqlite3_value_bytes(v));
  return id;
}

// Runs `sql` and hands each row to `take` until the end or an error; true
// when it reached the end.
template <typename Take>
bool scan(sqlite3* db, const char* sql, Take&& take) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return false;
  Statement rows(raw);
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) take(rows.get());
  return rc == SQLITE_DONE;
}

// The scan failed on damage. A bad page stops a scan only at itself, so rows
// are read from both ends; then every key that can be listed and was not read
// yet is looked up on its own (a row whose value sits on a bad overflow page
// stops the scans but not the listing).
std::expected<void, MediumError> salvage(sqlite3* db, DatabaseRead& out) {
  std::unordered_set<std::string> read;  // identities of the keys read
  auto take_new_row = [&](sqlite3_stmt* row) {
    if (read.insert(identity_of(sqlite3_column_value(row, 0))).second) take_row(row, out);
  };
  if (!scan(db, "SELECT key, value FROM kv", take_new_row)) {
    scan(db, "SELECT key, value FROM kv ORDER BY key DESC", take_new_row);
  }

  std::vector<Value> unread;
  bool oom = false;
  auto take_key = [&](sqlite3_stmt* row) {
    sqlite3_value* key = sqlite3_column_value(row, 0);
    if (!read.insert(identity_of(key)).second) return;
    Value copy(sqlite3_value_dup(key));
    oom = oom || !copy;
    if (copy) unread.push_back(std::move(copy));
  };
  out.listing_incomplete = !scan(db, "SELECT key FROM kv", take_key) &&
                           !scan(db, "SELECT key FROM kv ORDER BY key DESC", take_key);
  if (oom) return std::unexpected(MediumError{"salvage: out of memory", SQLITE_NOMEM});

  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv WHERE key = ?1", -1, &raw, nullptr) != SQLITE_OK) {
    return std::unexpected(error_of(db, "salvage"));
  }
  Statement lookup(raw);
  for (const Value& key : unread) {
    sqlite3_reset(lookup.get());
    sqlite3_bind_value(lookup.get(), 1, key.get());
    const int rc = sqlite3_step(lookup.get());
    if (rc == SQLITE_ROW) {
      take_row(lookup.get(), out);
    } else {
      out.lost_rows.push_back(fmt::format("key {} ({})", describe_key(key.get()), sqlite3_errstr(rc)));
    }
  }
  return {};
}

std::expected<DatabaseRead, MediumError> read_at(const std::string& uri) {
  sqlite3* raw_db = nullptr;
  const int opened = sqlite3_open_v2(uri.c_str(), &raw_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  Db db(raw_db);
  if (opened != SQLITE_OK) {
    if (!raw_db) return std::unexpected(MediumError{"open: out of memory", SQLITE_NOMEM});
    return std::unexpected(error_of(raw_db, "open"));
  }
  // Closing must not write into a file that may be damaged.
  sqlite3_db_config(raw_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(raw_db, 5000);

  DatabaseRead out;
  auto damaged = [&](std::string_view what) -> std::expected<DatabaseRead, MediumError> {
    out.damaged = true;
    out.damage = fmt::format("{}: {}", what, sqlite3_errmsg(raw_db));
    return std::move(out);
  };

  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(raw_db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'",
                         -1, &raw, nullptr) != SQLITE_OK) {
    if (is_damage(sqlite3_extended_errcode(raw_db))) {
      out.listing_incomplete = true;
      return damaged("schema");
    }
    return std::unexpected(error_of(raw_db, "schema"));
  }
  Statement schema(raw);
  const int schema_rc = sqlite3_step(schema.get());
  if (schema_rc != SQLITE_ROW) {
    if (is_damage(schema_rc)) {
      out.listing_incomplete = true;
      return damaged("schema");
    }
    return std::unexpected(error_of(raw_db, "schema"));
  }
  if (sqlite3_column_int(schema.get(), 0) == 0) return out;  // a new, empty database

  if (sqlite3_prepare_v2(raw_db, "SELECT key, value FROM kv", -1, &raw, nullptr) != SQLITE_OK) {
    if (is_damage(sqlite3_extended_errcode(raw_db))) {
      out.listing_incomplete = true;
      return damaged("read");
    }
    return std::unexpected(error_of(raw_db, "read"));
  }
  Statement all(raw);
  int rc;
  while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) take_row(all.get(), out);
  if (rc == SQLITE_DONE) return out;
  if (!is_damage(rc)) return std::unexpected(error_of(raw_db, "read"));

  out.damaged = true;
  out.damage = fmt::format("read: {}", sqlite3_errmsg(raw_db));
  all.reset();
  out.stored = {};  // read again, row by row
  if (auto salvaged = salvage(raw_db, out); !salvaged) return std::unexpected(salvaged.error());
  return out;
}

}  // namespace

bool is_damage(int sqlite_code) {
  const int primary = sqlite_code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::expected<DatabaseRead, MediumError> read_database(const std::filesystem::path& path,
                                                       bool writable_folder) {
  auto read = read_at(uri_of(path, false));
  // Without -wal and -shm beside it, a WAL database in a folder that takes no
  // writes opens only as immutable; nothing can change it there meanwhile.
  if (read || writable_folder || is_damage(read.error().sqlite_code)) return read;
  read = read_at(uri_of(path, true));
  std::error_code ec;
  const auto wal_size = std::filesystem::file_size(path.string() + "-wal", ec);
  if (read && !ec && wal_size > 0) read->wal_skipped = true;
  return read;
}

}  // namespace app_client_store
