/*
 * Reads an existing database before opening a SqliteMedium on it, so its rows reach the caller
 * even when no medium can be had. A missing file, or a whole one that is writable, is opened in
 * place; a read-only one yields rows without a medium; a damaged one is renamed first, then a new
 * file takes its name and the rows that were read. The renamed copies share a name prefix, by
 * which the removal function finds them.
 */
#include "client_store/open_database.h"

#include <fmt/core.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "client_store/database_reader.h"
#include "client_store/store_log.h"

namespace app_client_store {

namespace fs = std::filesystem;

namespace {

// SQLite's write-ahead log and shared-memory files. The log can hold changes that are not yet in
// the main file, so it has to stay paired with its own database.
constexpr std::array<const char*, 2> kCompanions = {"-wal", "-shm"};
constexpr std::size_t kLostRowsLogged = 20;

// Appends to the whole file name, as SQLite does for its companions: "store.db" with "-wal" gives
// "store.db-wal".
fs::path with_suffix(const fs::path& path, std::string_view suffix) {
  return fs::path(path.string() + std::string(suffix));
}

// Whether writes are refused, as the kernel sees it: as root only a
// read-only mount says no. A folder not made yet is not refused.
bool refuses_writes(const fs::path& path) {
  return access(path.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES || errno == EPERM);
}

// A bare file name has an empty parent path. Checking that would fail with ENOENT, which
// refuses_writes counts as not refused, so "." stands in for it.
fs::path folder_of(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// The folder matters as well as the file, because SQLite creates the companions beside the
// database.
bool can_write(const fs::path& path) { return !refuses_writes(folder_of(path)) && !refuses_writes(path); }

// The stamp takes 16 characters and a terminator, well within the buffer. gmtime_r fills the local
// tm instead of a static one shared between threads.
std::string utc_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

void log_memory_only(const fs::path& path, const MediumError& error) {
  detail::store_log()->error(
      "cannot open the client store database {} ({}); the store keeps working in memory only", path.string(),
      error.message);
}

// With lost rows a and b the message reads "2 unreadable: a, b". With 23, the first 20 are named,
// followed by " and 3 more"; with none, no list is added.
void log_damage(const fs::path& path, const DatabaseRead& read) {
  std::string lost;
  for (std::size_t i = 0; i < read.lost_rows.size() && i < kLostRowsLogged; ++i) {
    lost += fmt::format("{}{}", i ? ", " : ": ", read.lost_rows[i]);
  }
  if (read.lost_rows.size() > kLostRowsLogged) {
    lost += fmt::format(" and {} more", read.lost_rows.size() - kLostRowsLogged);
  }
  detail::store_log()->error("the client store database {} is damaged ({}); {} rows read, {} unreadable{}{}",
                             path.string(), read.damage, read.stored.rows.size(), read.lost_rows.size(), lost,
                             read.listing_incomplete ? "; rows on damaged pages are lost uncounted" : "");
}

std::vector<BatchChange> changes_of(const StoredRows& stored) {
  std::vector<BatchChange> changes;
  changes.reserve(stored.rows.size());
  for (const auto& [key, bytes] : stored.rows) changes.push_back(BatchChange{key, bytes});
  return changes;
}

}  // namespace

std::expected<fs::path, MediumError> set_damaged_database_aside(const fs::path& path) {
  const std::string stamp = utc_stamp();
  fs::path kept = with_suffix(path, ".damaged-" + stamp);
  std::error_code ec;
  // A rename replaces an existing target on POSIX, so a taken name is passed over: the second copy
  // within one second gets "-2", the third "-3". A lone "-wal" also rules a name out, as it
  // belongs to another copy.
  for (int n = 2; fs::exists(kept, ec) || fs::exists(with_suffix(kept, "-wal"), ec); ++n) {
    kept = with_suffix(path, fmt::format(".damaged-{}-{}", stamp, n));
  }
  // The main file goes first, so a failure here returns with nothing moved.
  fs::rename(path, kept, ec);
  if (ec)
    return std::unexpected(MediumError{fmt::format("cannot move it to {}: {}", kept.string(), ec.message())});
  // A WAL left behind would be replayed into the new database.
  for (const char* companion : kCompanions) {
    const fs::path from = with_suffix(path, companion);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, with_suffix(kept, companion), ec);
    // A companion that cannot be moved is deleted instead, since it must not stay beside the new
    // database. Only when that fails too is it an error, and the message then carries the reason
    // from the removal.
    if (ec && !fs::remove(from, ec)) {
      return std::unexpected(MediumError{fmt::format("cannot move {}: {}", from.string(), ec.message())});
    }
  }
  return kept;
}

std::expected<std::size_t, MediumError> remove_damaged_database_copies(const fs::path& path) {
  // The stamp comes before any companion suffix, so this one prefix matches the copies and their
  // "-wal" and "-shm" alike.
  const std::string prefix = path.filename().string() + ".damaged-";
  std::error_code ec;
  // Names are collected before anything is deleted, because it is unspecified whether a directory
  // iterator notices changes made during its walk.
  std::vector<fs::path> copies;
  for (fs::directory_iterator it(folder_of(path), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().starts_with(prefix)) copies.push_back(it->path());
  }
  if (ec && copies.empty()) {
    // A folder that does not exist holds no copies, so this is a success with nothing removed.
    if (ec == std::errc::no_such_file_or_directory) return 0;
    return std::unexpected(
        MediumError{fmt::format("cannot list {}: {}", folder_of(path).string(), ec.message())});
  }
  std::size_t removed = 0;
  std::optional<MediumError> first_failure;
  for (const fs::path& copy : copies) {
    // False without an error means the file was already gone: it is neither counted nor reported.
    if (fs::remove(copy, ec)) {
      ++removed;
    } else if (ec && !first_failure) {
      first_failure = MediumError{fmt::format("cannot remove {}: {}", copy.string(), ec.message())};
    }
  }
  if (first_failure) return std::unexpected(std::move(*first_failure));
  return removed;
}

OpenedDatabase open_store_database(const fs::path& path) {
  OpenedDatabase out;
  // On failure the medium stays null and the health kind tells why: read_only when the folder
  // refuses writes, memory_only otherwise. Only the damaged path below needs the result.
  auto open_for_writing = [&] {
    auto medium = SqliteMedium::open(path);
    if (!medium) {
      log_memory_only(path, medium.error());
      out.health.kind =
          refuses_writes(folder_of(path)) ? StoreHealthKind::read_only : StoreHealthKind::memory_only;
      return false;
    }
    out.medium = std::move(*medium);
    return true;
  };

  std::error_code ec;
  if (!fs::exists(path, ec)) {
    open_for_writing();
    return out;
  }
  const bool writable = can_write(path);
  auto read = read_database(path, writable);
  if (!read) {
    // Unreadable for now, not damaged: writing into it could replace rows
    // that a later start reads.
    log_memory_only(path, read.error());
    out.health.kind = StoreHealthKind::memory_only;
    return out;
  }
  if (read->damaged) log_damage(path, *read);
  // Done before the branches below, so each later return carries the rows for hydration, whatever
  // happens to the medium.
  out.stored = std::move(read->stored);
  out.health.lost_rows = read->lost_rows.size();

  if (read->wal_skipped) {
    detail::store_log()->warn(
        "the client store's -wal could not be read in a read-only folder; its newest changes are missing");
  }
  if (!writable) {
    detail::store_log()->error("the client store database {} is read-only; changes will not be saved",
                               path.string());
    out.health.kind = StoreHealthKind::read_only;
    return out;
  }
  if (!read->damaged) {
    open_for_writing();
    return out;
  }

  // Reached only for a damaged file that can be written. It must be out of the way before
  // open_for_writing, which uses the same path and would otherwise open the damaged file itself.
  auto kept = set_damaged_database_aside(path);
  if (!kept) {
    log_memory_only(path, kept.error());
    out.health.kind = StoreHealthKind::memory_only;
    return out;
  }
  detail::store_log()->warn("the damaged client store database was kept as {}; a new one starts with {} rows",
                            kept->string(), out.stored.rows.size());
  // Recorded before the new database is opened, so the copy is named in the health even if that
  // fails.
  out.health.kept_copy_path = kept->string();
  if (!open_for_writing()) return out;
  // Three rows read and one lost gives salvaged with lost_rows 1; no rows read gives replaced.
  out.health.kind = out.stored.rows.empty() ? StoreHealthKind::replaced : StoreHealthKind::salvaged;
  if (!out.stored.rows.empty()) {
    if (auto written = out.medium->write_batch(changes_of(out.stored)); !written) {
      detail::store_log()->error(
          "cannot write the rows read into the new database ({}); they wait for the next round",
          written.error().message);
      // The medium stays usable. The flag tells the caller that the new database still lacks the
      // rows in out.stored.
      out.rows_unsaved = true;
    }
  }
  return out;
}

}  // namespace app_client_store
