/*
 * Runs the store against real database files in a fresh temporary folder, with a virtual clock in
 * place of real waiting. A test usually starts the store's tasks, changes keys, advances the clock
 * past a flush round, and then looks at the files through a second SQLite connection, which shows
 * what was really saved. Restarts are imitated by ending the tasks and resetting memory while the
 * folder stays. Other tests prepare or damage the files before the store starts, and one runs part
 * of itself in a child process under a read-only mount.
 */
#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "client_store/deferred_writes.h"
#include "client_store/flush_hook.h"
#include "client_store/flush_request.h"
#include "client_store/init.h"
#include "client_store/pending_writes.h"
#include "client_store/store_health.h"
#include "client_store/store_log.h"
#include "client_store/store_map.h"
#include "client_store/store_ready.h"
#include "client_store/store_tasks.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "veltra/spawn.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace app_client_store {
namespace {

namespace fs = std::filesystem;
using google::protobuf::BoolValue;
using google::protobuf::StringValue;
using veltra::testing::run_until_idle;

// db_path() spells out the file name that follows from this, so the two must change together.
constexpr const char* kDb = "app-chat-store";

StringValue text(std::string s) {
  StringValue v;
  v.set_value(std::move(s));
  return v;
}

// A file that cannot be opened reads as an empty string.
std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opening for both reading and writing does not truncate, so the bytes replace those at the offset
// and the rest of the file stays. The file must exist already.
void overwrite(const fs::path& path, std::size_t offset, const std::string& bytes) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::set<std::string> stored_keys() {
  auto keys = keys_with_prefix("");
  return {keys.begin(), keys.end()};
}

std::optional<std::string> text_at(std::string_view key) {
  auto v = get_value<StringValue>(key);
  return v ? std::optional<std::string>(v->value()) : std::nullopt;
}

// A database opened beside the store, as another tool (or process) would.
class RawDb {
 public:
  // sqlite3_open creates a missing file, which lets tests lay down a database before the store has
  // run.
  explicit RawDb(const fs::path& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK); }
  ~RawDb() { sqlite3_close(db_); }
  void exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
  }
  // key -> value as stored; "<NULL>" etc. for non-blob values.
  std::map<std::string, std::string> rows() {
    std::map<std::string, std::string> out;
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT key, value, typeof(value) FROM kv", -1, &s, nullptr),
              SQLITE_OK);
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
      std::string type(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
      const auto* blob = static_cast<const char*>(sqlite3_column_blob(s, 1));
      // SQLite gives a null pointer for a zero-length blob, hence the fallback to "". A present
      // but empty value thus shows as an empty string in the map.
      out[key] =
          type == "blob" ? std::string(blob ? blob : "", sqlite3_column_bytes(s, 1)) : "<" + type + ">";
    }
    sqlite3_finalize(s);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

class DurableStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops what an earlier test left in the process before this test's own folder is named in the
    // environment. mkdtemp fills in the template in place, so tests do not share files.
    testing::reset_store();
    char tmpl[] = "/tmp/tavik-store-test-XXXXXX";
    dir_ = mkdtemp(tmpl);
    setenv("TAVIK_DATA_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    // The order matters: the tasks end and the loop drains first, then the store they used is
    // reset, and the folder goes last.
    scope_.reset();
    run_until_idle();
    testing::reset_store();
    unsetenv("TAVIK_DATA_DIR");
    fs::remove_all(dir_);
  }

  fs::path db_path() const { return dir_ / "app-chat-store.sqlite3"; }

  // Opens the store as the program does: init, then hydration and the flush task.
  void start_store() {
    init(kDb);
    scope_ = std::make_unique<veltra::TaskScope>();
    scope_->spawn(hydrate_store());
    scope_->spawn(store_flush_task());
    scope_->spawn(store_watch_task());
  }
  // Ends the store's tasks and forgets everything it held in memory.
  void stop_store() {
    scope_.reset();
    run_until_idle();
    testing::reset_store();
  }
  // A restart of the process's store: only what reached the database is left.
  void restart_store() {
    stop_store();
    start_store();
  }

  fs::path dir_;
  // Declared before scope_, so it is destroyed after it and outlives tasks that may wait on its
  // timers.
  veltra::testing::VirtualClock clock_;
  std::unique_ptr<veltra::TaskScope> scope_;
};

TEST_F(DurableStore, ValuesSurviveARestartAndAreLoadedBeforeReady) {
  start_store();
  // Advancing by 0 lets hydration finish without time passing: it waits for no timer.
  clock_.advance(0);
  ASSERT_TRUE(store_ready());
  set_value("app.chat.me", text("me"));
  set_value("app.flag", BoolValue{});  // zero bytes: present, not absent
  set_value("app.gone", text("soon removed"));
  // This round saves app.gone, so the removal after it has to delete a stored row and not merely
  // cancel a pending write.
  clock_.advance(500);
  remove_value("app.gone");
  clock_.advance(500);
  EXPECT_EQ(RawDb(db_path()).rows(), (std::map<std::string, std::string>{
                                         {"app.chat.me", text("me").SerializeAsString()}, {"app.flag", ""}}));

  restart_store();
  // The tasks have been spawned but the loop has not run, so nothing is loaded yet.
  EXPECT_FALSE(store_ready());
  EXPECT_FALSE(text_at("app.chat.me"));
  std::optional<std::string> seen_when_ready;
  scope_->spawn([&]() -> veltra::Task<void> {
    co_await wait_store_ready();
    seen_when_ready = text_at("app.chat.me").value_or("<none>");
  });
  run_until_idle();
  EXPECT_TRUE(store_ready());
  EXPECT_EQ(seen_when_ready, "me");
  EXPECT_TRUE(get_value<BoolValue>("app.flag"));
  EXPECT_FALSE(text_at("app.gone"));
  EXPECT_TRUE(pending_writes().empty());  // hydration itself writes nothing back
}

TEST_F(DurableStore, WritesMadeBeforeHydrationWinOverStoredRows) {
  {
    RawDb raw(db_path());
    raw.exec("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID");
    for (const char* key : {"app.a", "app.b", "app.c", "app.d"}) {
      raw.exec(fmt::format("INSERT INTO kv VALUES ('{}', x'{}')", key, "0a036f6c64"));  // "old"
    }
  }
  init(kDb);
  // Before hydration app.a is overwritten, app.b removed, app.c set and then removed, and app.d
  // left alone. The first three must keep their early change and app.d takes its stored row. The
  // removals have to be remembered as such: if app.c were treated as never touched, its "old"
  // would come back.
  set_value("app.a", text("new"));
  remove_value("app.b");
  set_value("app.c", text("tmp"));
  remove_value("app.c");
  scope_ = std::make_unique<veltra::TaskScope>();
  scope_->spawn(hydrate_store());
  run_until_idle();
  ASSERT_TRUE(store_ready());
  EXPECT_EQ(text_at("app.a"), "new");
  EXPECT_FALSE(text_at("app.b"));
  EXPECT_FALSE(text_at("app.c"));
  EXPECT_EQ(text_at("app.d"), "old");
}

TEST_F(DurableStore, AnEarlyReadChangesNeitherTheRowsNorWhenTheStoreIsReady) {
  start_store();
  clock_.advance(0);
  set_value("app.kept", text("stored"));
  set_value("app.overwritten", text("stored"));
  clock_.advance(500);
  stop_store();

  init(kDb);
  // Starts the read ahead of hydration. The rows then wait, and neither readiness nor the visible
  // values change until hydrate_store takes them.
  begin_store_read();
  run_until_idle();  // the rows are loaded on the pool, and wait there
  EXPECT_FALSE(store_ready());
  EXPECT_FALSE(text_at("app.kept"));
  // This write falls between the loading of the rows and their hydration, so the loaded "stored"
  // is already out of date and must lose to it.
  set_value("app.overwritten", text("newer"));
  scope_ = std::make_unique<veltra::TaskScope>();
  scope_->spawn(hydrate_store());
  EXPECT_FALSE(store_ready());
  run_until_idle();
  ASSERT_TRUE(store_ready());
  EXPECT_EQ(text_at("app.kept"), "stored");
  EXPECT_EQ(text_at("app.overwritten"), "newer");
}

TEST_F(DurableStore, FlushRoundsWaitForHydrationAndKeepWritesPending) {
  init(kDb);
  scope_ = std::make_unique<veltra::TaskScope>();
  scope_->spawn(store_flush_task());
  set_value("app.k", text("v"));
  // Two seconds is four times the round's delay, yet the database file is not even created: a
  // round before hydration leaves the write pending and opens nothing.
  clock_.advance(2000);
  EXPECT_FALSE(fs::exists(db_path()));
  EXPECT_EQ(pending_writes().size(), 1u);
  scope_->spawn(hydrate_store());
  clock_.advance(500);
  EXPECT_TRUE(pending_writes().empty());
  EXPECT_EQ(RawDb(db_path()).rows().at("app.k"), text("v").SerializeAsString());
}

TEST_F(DurableStore, CorruptRowsReadAsNoneAndAreReported) {
  fs::create_directories(dir_);
  {
    RawDb raw(db_path());
    // Without types and NOT NULL the table accepts values that the store's own schema refuses.
    // Opening keeps this table, because it creates one only if none exists.
    raw.exec("CREATE TABLE kv (key, value, PRIMARY KEY (key)) WITHOUT ROWID");  // no type rules
    raw.exec(
        "INSERT INTO kv VALUES ('app.null', NULL), ('app.number', 7), ('app.text', 'abc'), "
        "(x'ff00', x'0a0161'), ('app.good', x'0a0161'), ('app.bad_record', x'0a01ff')");
  }
  // Installed before the start, since the corrupt rows are reported while the database is being
  // opened and loaded.
  veltra::testing::LogCapture log(detail::store_log());
  start_store();
  run_until_idle();
  ASSERT_TRUE(store_ready());
  EXPECT_EQ(text_at("app.good"), "a");
  for (const char* key : {"app.null", "app.number", "app.text"}) EXPECT_FALSE(text_at(key)) << key;
  EXPECT_EQ(log.count_containing("key \"app.null\" holds NULL"), 1u);
  EXPECT_EQ(log.count_containing("key \"app.number\" holds an integer"), 1u);
  EXPECT_EQ(log.count_containing("key \"app.text\" holds text"), 1u);
  EXPECT_EQ(log.count_containing("(a blob key) holds a blob"), 1u);
  // A well-formed row whose record does not decode reads as none, as any bad value does.
  ::testing::internal::CaptureStderr();
  // The row is a proper blob and so is loaded; the fault shows only when a typed read tries to
  // decode it.
  EXPECT_FALSE(text_at("app.bad_record"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("decode failed for key app.bad_record"),
            std::string::npos);
  // Writing a corrupt key replaces its row.
  set_value("app.null", text("fixed"));
  clock_.advance(500);
  EXPECT_EQ(RawDb(db_path()).rows().at("app.null"), text("fixed").SerializeAsString());
}

TEST_F(DurableStore, UnopenableDatabaseKeepsTheStoreWorkingInMemory) {
  struct Setup {
    const char* name;
    void (*make)(const fs::path& dir, const fs::path& db);
  };
  // In the first setup the data folder itself cannot be made; in the second the folder is there
  // but the database file cannot be opened.
  const Setup setups[] = {
      {"data folder is a file",
       [](const fs::path& dir, const fs::path&) {
         fs::remove_all(dir);
         std::ofstream(dir) << "not a folder";
       }},
      {"database path is a folder", [](const fs::path&, const fs::path& db) { fs::create_directories(db); }},
  };
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.name);
    // Each round of the loop starts from an empty store and a new folder. The first setup leaves a
    // plain file at dir_, which remove_all deletes as well.
    stop_store();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    s.make(dir_, db_path());
    veltra::testing::LogCapture log(detail::store_log());
    start_store();
    run_until_idle();
    EXPECT_TRUE(store_ready());
    EXPECT_EQ(log.count_containing("the store keeps working in memory only"), 1u);
    set_value("app.k", text("v"));
    clock_.advance(1000);
    // The value stays readable after the round dropped its pending entry, since reads are served
    // from memory.
    EXPECT_EQ(text_at("app.k"), "v");
    EXPECT_TRUE(pending_writes().empty());  // rounds drop what has nowhere to go
    set_value("app.k2", text("v"));
    // flush_now reports failure here, because app.k2 was not saved, while the timed round above
    // gives up its entries without a further log line.
    EXPECT_FALSE(flush_now());
    EXPECT_EQ(log.count_containing("the store keeps working in memory only"), 1u);  // said once
  }
}

TEST_F(DurableStore, FailedFlushKeepsItsBatchForTheNextRound) {
  start_store();
  run_until_idle();
  veltra::testing::LogCapture log(detail::store_log());
  RawDb raw(db_path());
  // The store's statements were prepared against this table. SQLite prepares them again when the
  // schema has changed, finds no table, and the round's batch fails.
  raw.exec("DROP TABLE kv");
  set_value("app.a", text("1"));
  remove_value("app.b");
  clock_.advance(500);
  // Both the value and the removal are still owed.
  EXPECT_EQ(pending_writes().size(), 2u);
  clock_.advance(500);
  EXPECT_EQ(log.count_containing("client store flush failed"), 1u);  // once per failing streak
  // Changes a key of the failed batch, so the next round must write "2" and not the "1" it tried
  // before.
  set_value("app.a", text("2"));
  raw.exec("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID");
  // Gives the kept removal of app.b something to delete. Had the failed round forgotten it, this
  // row would remain in the final comparison.
  raw.exec("INSERT INTO kv VALUES ('app.b', x'00')");
  clock_.advance(500);
  EXPECT_TRUE(pending_writes().empty());
  EXPECT_EQ(raw.rows(), (std::map<std::string, std::string>{{"app.a", text("2").SerializeAsString()}}));
  EXPECT_EQ(log.count_containing("client store flush works again"), 1u);
}

TEST_F(DurableStore, FlushNowRunsTheHookAndWritesAtOnce) {
  start_store();
  run_until_idle();
  int hook_runs = 0;
  // The hook writes a key of its own while flush_now is running. That key must join the same
  // batch, which is why two rows are expected and nothing is left pending, without the clock
  // moving.
  set_flush_hook([&] {
    ++hook_runs;
    set_value("app.from_hook", text("h"));
  });
  set_value("app.k", text("v"));
  ASSERT_TRUE(flush_now());
  EXPECT_EQ(hook_runs, 1);
  EXPECT_TRUE(pending_writes().empty());
  EXPECT_EQ(RawDb(db_path()).rows().size(), 2u);
}

TEST_F(DurableStore, DeferredWritesGoOutWithTheNextRoundAndWithFlushNow) {
  start_store();
  run_until_idle();
  ASSERT_TRUE(store_ready());
  std::string value = "1";
  int writes = 0;
  const auto defer = [&] {
    // Captures value by reference, so the write stores what value holds when it runs: two
    // deferrals, with "1" and then "2", lead to one write of "2".
    defer_key_write("app.lazy", [&] {
      ++writes;
      set_value("app.lazy", text(value));
    });
  };
  defer();
  value = "2";
  defer();
  // The round is due 500 ms after the deferral. At 499 the value has not been encoded, and one
  // millisecond later it is encoded and saved in the same round.
  clock_.advance(499);
  EXPECT_EQ(writes, 0);
  clock_.advance(1);
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(pending_writes().empty());
  EXPECT_EQ(RawDb(db_path()).rows().at("app.lazy"), text("2").SerializeAsString());

  value = "3";
  defer();
  ASSERT_TRUE(flush_now());
  EXPECT_EQ(RawDb(db_path()).rows().at("app.lazy"), text("3").SerializeAsString());
  restart_store();
  run_until_idle();
  EXPECT_EQ(text_at("app.lazy"), "3");
  // The count stays at 2, one write from the round and one from flush_now. The "3" read after the
  // restart therefore came from the database and not from another run of the deferral.
  EXPECT_EQ(writes, 2);
}

TEST_F(DurableStore, AnIdleStoreSetsNoTimerAndAWriteIsWrittenWithinHalfASecond) {
  start_store();
  run_until_idle();
  ASSERT_TRUE(store_ready());
  // The flush task sleeps until a write wakes it instead of polling, so an idle store holds no
  // timer, even after a minute.
  EXPECT_EQ(clock_.pending_timers(), 0u);
  clock_.advance(60'000);
  EXPECT_EQ(clock_.pending_timers(), 0u);

  // Writes that follow the first within its half second join its round.
  set_value("app.a", text("1"));
  // The first write at 0 sets the round for 500. The second comes at 300, nothing is saved at 499,
  // and at 500 both rows go out, the second only 200 ms after it was made.
  clock_.advance(300);
  set_value("app.b", text("2"));
  clock_.advance(199);
  EXPECT_TRUE(RawDb(db_path()).rows().empty());
  clock_.advance(1);
  EXPECT_EQ(RawDb(db_path()).rows().size(), 2u);
  EXPECT_TRUE(pending_writes().empty());
  EXPECT_EQ(clock_.pending_timers(), 0u);  // asleep again, with no round owed

  // A removal starts a half second of its own just as a write does: the row is there at 499 and
  // gone at 500.
  remove_value("app.a");
  clock_.advance(499);
  EXPECT_EQ(RawDb(db_path()).rows().size(), 2u);
  clock_.advance(1);
  EXPECT_EQ(RawDb(db_path()).rows().size(), 1u);
}

TEST_F(DurableStore, ARequestedRoundAfterHydrationRunsTheHookFirst) {
  init(kDb);
  scope_ = std::make_unique<veltra::TaskScope>();
  scope_->spawn(store_flush_task());
  int hook_runs = 0;
  set_flush_hook([&] {
    ++hook_runs;
    // The value is the number of the run, so the stored row tells which run of the hook wrote it.
    set_value("app.from_hook", text(std::to_string(hook_runs)));
  });
  // Asked for before hydration, the request is not lost: it waits, and its round comes within 500
  // ms once hydration has been started.
  request_flush();
  clock_.advance(1000);
  EXPECT_EQ(hook_runs, 0);  // not before hydration
  scope_->spawn(hydrate_store());
  clock_.advance(500);
  EXPECT_EQ(hook_runs, 1);
  // What the hook wrote went out in the same round, and asked for no other.
  EXPECT_TRUE(pending_writes().empty());
  EXPECT_EQ(RawDb(db_path()).rows().at("app.from_hook"), text("1").SerializeAsString());
  // Ten times the round's delay passes without another run. If the hook's own write asked for a
  // round, the hook would keep causing itself to run again.
  clock_.advance(5000);
  EXPECT_EQ(hook_runs, 1);
  request_flush();
  clock_.advance(500);
  EXPECT_EQ(hook_runs, 2);
  EXPECT_EQ(RawDb(db_path()).rows().at("app.from_hook"), text("2").SerializeAsString());
}

TEST_F(DurableStore, FlushNowBeforeHydrationOpensTheDatabase) {
  init(kDb);
  set_value("app.k", text("v"));
  // No task has been spawned, so nothing else has opened the database; flush_now does it itself.
  ASSERT_TRUE(flush_now());
  EXPECT_EQ(RawDb(db_path()).rows().at("app.k"), text("v").SerializeAsString());
}

TEST_F(DurableStore, CloseAtExitCheckpointsAndLeavesNoWalBeside) {
  start_store();
  run_until_idle();
  set_value("app.k", text("v"));
  ASSERT_TRUE(flush_now());
  ASSERT_TRUE(fs::exists(fs::path(db_path().string() + "-wal")));
  close_store();
  // SQLite removes these files when the last connection closes, so no RawDb may be open at this
  // point. The one below comes after the checks.
  EXPECT_FALSE(fs::exists(fs::path(db_path().string() + "-wal")));
  EXPECT_FALSE(fs::exists(fs::path(db_path().string() + "-shm")));
  EXPECT_EQ(RawDb(db_path()).rows().at("app.k"), text("v").SerializeAsString());
  // Nothing reopens it: a late write has nowhere to go, and nothing breaks.
  set_value("app.late", text("v"));
  // Closed is a state of its own, distinct from not yet opened, so the flush does not open the
  // database again and reports failure.
  EXPECT_FALSE(flush_now());
  clock_.advance(1000);
  EXPECT_FALSE(RawDb(db_path()).rows().contains("app.late"));
}

// Whether any file of the database (the WAL included) holds `needle`.
bool files_hold(const fs::path& db, std::string_view needle) {
  for (const char* suffix : {"", "-wal", "-journal"}) {
    // A file that does not exist reads as empty and so cannot match.
    std::ifstream in(db.string() + suffix, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.find(needle) != std::string::npos) return true;
  }
  return false;
}

// A removed value leaves no copy in the pages it freed nor in the WAL once
// the store is scrubbed, as after a sign-out; what is left stays readable.
TEST_F(DurableStore, AScrubLeavesNoRemovedValueInTheFiles) {
  start_store();
  run_until_idle();
  const std::string secret = "meet me at the old bridge at nine";
  for (int i = 0; i < 40; ++i) set_value("app.chat." + std::to_string(i), text(secret + std::to_string(i)));
  set_value("app.chat.device_id", text("device-7"));
  ASSERT_TRUE(flush_now());
  // Confirms that the text was in the files to begin with; without this the check after the scrub
  // would prove nothing.
  ASSERT_TRUE(files_hold(db_path(), secret));
  // The removals are still pending when the scrub starts. It has to flush them first, as
  // compacting before that would copy the old rows into the rebuilt file.
  for (int i = 0; i < 40; ++i) remove_value("app.chat." + std::to_string(i));
  ASSERT_TRUE(scrub_store());
  EXPECT_FALSE(files_hold(db_path(), secret));
  EXPECT_EQ(RawDb(db_path()).rows().size(), 1u);
  restart_store();
  run_until_idle();
  EXPECT_EQ(get_value<StringValue>("app.chat.device_id")->value(), "device-7");
}

// A database of 300 small rows ("app.k000".. "app.k299", 100 bytes each) and
// one of 20,000 bytes ("app.big", on overflow pages at the end of the file),
// 4096-byte pages, written without the store.
void write_fixture_database(const fs::path& path) {
  RawDb raw(path);
  raw.exec("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID");
  // Counts i from 0 to 299. For i = 7 the key is "app.k007" and the value is 100 digits, zeros
  // ending in 7, so a test can work out each value from its key. The cast makes it a blob, since
  // the store treats text values as corrupt.
  raw.exec(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
      "INSERT INTO kv SELECT printf('app.k%03d', i), CAST(printf('%0100d', i) AS BLOB) FROM n");
  // 20,000 bytes are nearly five pages' worth, so the value must spill onto several overflow
  // pages.
  raw.exec("INSERT INTO kv VALUES ('app.big', randomblob(20000))");
}

constexpr std::size_t kPage = 4096;

// The numbers of the fixture's pages of one kind ("leaf", "internal", "overflow").
std::vector<std::size_t> pages_of(const fs::path& db, const char* kind) {
  // dbstat is an optional SQLite table. If the library lacks it, preparing fails, no page is
  // found, and the expectation below reports it.
  sqlite3* raw = nullptr;
  sqlite3_open(db.c_str(), &raw);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(raw, "SELECT pageno FROM dbstat WHERE name = 'kv' AND pagetype = ?1 ORDER BY pageno", -1,
                     &s, nullptr);
  sqlite3_bind_text(s, 1, kind, -1, SQLITE_STATIC);
  std::vector<std::size_t> pages;
  while (sqlite3_step(s) == SQLITE_ROW) pages.push_back(static_cast<std::size_t>(sqlite3_column_int64(s, 0)));
  sqlite3_finalize(s);
  sqlite3_close(raw);
  EXPECT_FALSE(pages.empty()) << kind;
  return pages;
}

void zero_page(const fs::path& db, std::size_t page) {
  // Pages are numbered from 1, so page 3 starts at byte 8192.
  overwrite(db, (page - 1) * kPage, std::string(kPage, '\0'));
}

TEST_F(DurableStore, DamagedDatabaseIsKeptAsideAndANewOneTakesEveryReadableRow) {
  // The row counts are a range because a lost leaf takes an unknown share of the rows with it,
  // while the other kinds of damage have exact results.
  struct Case {
    const char* name;
    void (*damage)(const fs::path& db);
    StoreHealthKind kind;
    std::size_t min_rows, max_rows;  // of the 301 in the fixture
    std::size_t lost_rows;
    const char* logged;
  };
  // The first two cases leave the rest of the tree readable, so rows are salvaged. Rows on a
  // zeroed leaf cannot be counted, hence 0 lost, whereas a broken overflow page leaves the key
  // "app.big" readable and counts as 1. In the last three cases nothing can be read and the
  // database is replaced by an empty one.
  const Case cases[] = {
      {"a zeroed leaf page",
       [](const fs::path& db) {
         // Takes a leaf from the middle, so that readable rows lie on both sides and the salvage
         // has to get past the damage.
         const auto leaves = pages_of(db, "leaf");
         zero_page(db, leaves[leaves.size() / 2]);
       },
       StoreHealthKind::salvaged, 250, 299, 0, "rows on damaged pages are lost uncounted"},
      {"a zeroed overflow page", [](const fs::path& db) { zero_page(db, pages_of(db, "overflow").at(1)); },
       StoreHealthKind::salvaged, 300, 300, 1, "1 unreadable: key \"app.big\""},
      {"a truncated file", [](const fs::path& db) { fs::resize_file(db, fs::file_size(db) / 2); },
       StoreHealthKind::replaced, 0, 0, 0, "is damaged"},
      {"an overwritten header", [](const fs::path& db) { overwrite(db, 0, std::string(100, 'x')); },
       StoreHealthKind::replaced, 0, 0, 0, "file is not a database"},
      {"a file that is not a database",
       [](const fs::path& db) { std::ofstream(db, std::ios::trunc) << std::string(kPage, 'x'); },
       StoreHealthKind::replaced, 0, 0, 0, "file is not a database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stop_store();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    write_fixture_database(db_path());
    c.damage(db_path());
    // Taken before the store sees the file, to compare with the copy it sets aside.
    const std::string damaged = file_bytes(db_path());

    veltra::testing::LogCapture log(detail::store_log());
    start_store();
    run_until_idle();
    ASSERT_TRUE(store_ready());
    const std::set<std::string> loaded = stored_keys();
    EXPECT_GE(loaded.size(), c.min_rows);
    EXPECT_LE(loaded.size(), c.max_rows);
    for (const std::string& key : loaded) {
      // Its value is random, so there is nothing to compare it with.
      if (key == "app.big") continue;
      const auto* bytes = detail::find_bytes(key);
      ASSERT_TRUE(bytes);
      // "app.k" is five characters, so "app.k042" gives "042", then 42, then 42 padded with zeros
      // to 100 digits, as the fixture stored it.
      EXPECT_EQ(*bytes, fmt::format("{:0100d}", std::stoi(key.substr(5)))) << key;  // the row's own value
    }
    EXPECT_EQ(store_health().kind, c.kind);
    EXPECT_EQ(store_health().lost_rows, c.lost_rows);
    EXPECT_EQ(log.count_containing(c.logged), 1u);
    EXPECT_TRUE(take_store_notice());
    EXPECT_FALSE(take_store_notice());  // once

    // The damaged file stays whole beside the new database, which holds
    // what was read and takes the changes.
    const fs::path kept = store_health().kept_copy_path;
    EXPECT_EQ(kept.parent_path(), dir_);
    EXPECT_TRUE(kept.filename().string().starts_with("app-chat-store.sqlite3.damaged-")) << kept;
    set_value("app.after", text("new"));
    clock_.advance(500);
    // The write above went to the new database; the copy must still match the damaged file byte
    // for byte.
    EXPECT_EQ(file_bytes(kept), damaged);
    std::set<std::string> in_new_db;
    for (const auto& [key, value] : RawDb(db_path()).rows()) in_new_db.insert(key);
    // The new file must hold the salvaged rows as well as app.after, not just the keys changed
    // since the start.
    EXPECT_EQ(in_new_db, stored_keys());

    // The next start finds a sound database: no notice again.
    restart_store();
    run_until_idle();
    EXPECT_EQ(store_health(), StoreHealth{});
    EXPECT_FALSE(take_store_notice());
    // One more than was salvaged: app.after.
    EXPECT_EQ(stored_keys().size(), loaded.size() + 1);
  }
}

// The copies a damaged database was set aside as hold the account's text as
// well: the scrub after a sign-out removes them, an older copy's WAL among
// them, and leaves the live database and other files alone.
TEST_F(DurableStore, AScrubRemovesTheCopiesOfADamagedDatabase) {
  write_fixture_database(db_path());
  // Cutting the file in half makes the store set it aside at the start, which gives the scrub a
  // copy of the store's own making beside the handmade older one.
  fs::resize_file(db_path(), fs::file_size(db_path()) / 2);
  const fs::path older = db_path().string() + ".damaged-20260101T000000Z";
  std::ofstream(older) << "an older copy";
  std::ofstream(older.string() + "-wal") << "its WAL";
  // Has the same kind of suffix but belongs to another database name, so the removal must match on
  // the full file name of this store.
  const fs::path other = dir_ / "other.sqlite3.damaged-20260101T000000Z";
  std::ofstream(other) << "not this store's";
  start_store();
  run_until_idle();
  ASSERT_EQ(store_health().kind, StoreHealthKind::replaced);
  const fs::path kept = store_health().kept_copy_path;
  ASSERT_TRUE(fs::exists(kept));
  // Not yet flushed when the scrub runs, so the last check also shows that the scrub saves pending
  // changes.
  set_value("app.chat.device_id", text("device-7"));

  ASSERT_TRUE(scrub_store());
  EXPECT_FALSE(fs::exists(kept));
  EXPECT_FALSE(fs::exists(older));
  EXPECT_FALSE(fs::exists(older.string() + "-wal"));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_EQ(RawDb(db_path()).rows().at("app.chat.device_id"), text("device-7").SerializeAsString());
}

TEST_F(DurableStore, StoreThatCannotSaveTellsTheUserOnce) {
  fs::remove_all(dir_);
  // A plain file stands where the data folder should be, so there is neither a database to read
  // nor a place to make one.
  std::ofstream(dir_) << "not a folder";
  start_store();
  run_until_idle();
  EXPECT_EQ(store_health().kind, StoreHealthKind::memory_only);
  EXPECT_EQ(take_store_notice(), "Saved data cannot be opened. Changes will not be saved.");
  EXPECT_FALSE(take_store_notice());
}

TEST_F(DurableStore, SoundDatabaseGivesNoNotice) {
  write_fixture_database(db_path());
  start_store();
  run_until_idle();
  EXPECT_EQ(stored_keys().size(), 301u);
  EXPECT_EQ(store_health(), StoreHealth{});
  EXPECT_FALSE(take_store_notice());
  // Three entries also mean that no copy was set aside for a database that is sound.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);  // db, -wal, -shm
}

// Tests run as root, where file modes deny nothing: the data folder is made
// read-only by a bind mount in a mount namespace of a child process, which
// runs the test below inside it.
TEST_F(DurableStore, ReadOnlyDataFolderIsReadButChangesAreNotSaved) {
  start_store();
  run_until_idle();
  set_value("app.chat.me", text("me"));
  ASSERT_TRUE(flush_now());
  close_store();  // as at exit: no -wal or -shm stays beside it
  stop_store();
  // Read after the close, whose checkpoint moved the WAL's pages into this file, so it is the
  // complete state to compare with at the end.
  const std::string before = file_bytes(db_path());

  // Tries a namespace with a command that does nothing, to tell a system that forbids it from a
  // failure of the test. Private propagation keeps the mount from showing outside the child.
  if (std::system("unshare -m --propagation private true >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "cannot make a mount namespace here (unshare -m is not permitted)";
  }
  // Resolved here, because inside the shell the same link would lead to the shell and not to this
  // test program.
  const fs::path self = fs::read_symlink("/proc/self/exe");
  // Lies beside the data folder and not in it, since the child cannot write there.
  const fs::path report = dir_.string() + "-report";
  setenv("TAVIK_TEST_READ_ONLY_DIR", dir_.c_str(), 1);
  setenv("TAVIK_TEST_REPORT", report.c_str(), 1);
  // In the inner shell $1 is the folder and $2 this program. Status 77 marks a mount that was
  // refused, so the parent can skip instead of fail. exec makes the test's exit status the
  // command's own.
  const std::string command = fmt::format(
      "unshare -m --propagation private sh -c 'mount --bind -o ro \"$1\" \"$1\" || exit 77; exec \"$2\" "
      "--gtest_also_run_disabled_tests --gtest_filter=ReadOnlyDataFolder.DISABLED_RunInsideTheMount' sh '{}' "
      "'{}'",
      dir_.string(), self.string());
  const int status = std::system(command.c_str());
  unsetenv("TAVIK_TEST_READ_ONLY_DIR");
  unsetenv("TAVIK_TEST_REPORT");
  // The report is read and deleted before the assertions, so a failing one does not leave the file
  // behind.
  const std::string reported = file_bytes(report);
  fs::remove(report);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "read-only bind mounts are not permitted here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The exit status alone is not enough: a test run that skips its test or matches none also ends
  // with 0. The report shows that the body reached its end.
  EXPECT_EQ(reported, "passed");
  EXPECT_EQ(file_bytes(db_path()), before);
}

// The prefix keeps this out of ordinary runs; the parent enables it by flag and selects it by its
// full name, so a rename must be made in both places.
TEST(ReadOnlyDataFolder, DISABLED_RunInsideTheMount) {
  const char* dir = std::getenv("TAVIK_TEST_READ_ONLY_DIR");
  const char* report = std::getenv("TAVIK_TEST_REPORT");
  if (!dir || !report) GTEST_SKIP() << "run by DurableStore.ReadOnlyDataFolderIsReadButChangesAreNotSaved";
  setenv("TAVIK_DATA_DIR", dir, 1);
  // There is no fixture here, so the clock, the reset and the data folder are set up by hand. The
  // folder is the one the parent filled.
  veltra::testing::VirtualClock clock;
  testing::reset_store();
  veltra::testing::LogCapture log(detail::store_log());
  init(kDb);
  {
    // The inner block ends the tasks before the loop is drained and the store reset below, the
    // same order as in the fixture's TearDown.
    veltra::TaskScope scope;
    scope.spawn(hydrate_store());
    scope.spawn(store_flush_task());
    run_until_idle();
    ASSERT_TRUE(store_ready());
    EXPECT_EQ(text_at("app.chat.me"), "me");
    EXPECT_EQ(store_health().kind, StoreHealthKind::read_only);
    EXPECT_EQ(take_store_notice(), "The data folder is read-only. Changes will not be saved.");
    EXPECT_EQ(log.count_containing("is read-only; changes will not be saved"), 1u);
    set_value("app.chat.me", text("changed"));
    clock.advance(1000);
    // The change lives on in memory although it cannot be saved; flush_now then reports that
    // failure.
    EXPECT_EQ(text_at("app.chat.me"), "changed");
    EXPECT_FALSE(flush_now());
    close_store();
  }
  run_until_idle();
  testing::reset_store();
  // An ASSERT that fails above returns before this line, so no report is written and the parent
  // reads an empty string. Failed EXPECTs get this far and are reported as "failed".
  std::ofstream(report) << (::testing::Test::HasFailure() ? "failed" : "passed");
}

}  // namespace
}  // namespace app_client_store
