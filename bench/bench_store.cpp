// The client store against what it is built from: typed writes and reads of a
// 4 MiB chat list against protobuf encoding and decoding alone, and a flush of
// 10,000 pending keys against raw SQLite inserts in one transaction.

#include <benchmark/benchmark.h>

#include <fmt/core.h>
#include <sqlite3.h>
#include <stdlib.h>
#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "client_store/init.h"
#include "client_store/store_tasks.h"
#include "client_store/typed_access.h"
#include "veltra/main_thread.h"
#include "wire/proto/chat_messages.pb.h"

namespace {

using tavik::wire::CachedChatMessages;

// Pairs each store operation with the bare library work beneath it, using the same chat list or
// the same key and value texts on both sides. The chat list is a function static shared by four
// benchmarks, and main builds it before the run. The two flush benchmarks prepare each round's
// 10,000 records with the timer paused, so only the writing is measured. All of them need the
// scratch directory that main opens first and removes last.
constexpr int kFlushKeys = 10'000;

// About 4 MiB of ordinary messages.
const CachedChatMessages& chat_list() {
  static const CachedChatMessages list = [] {
    CachedChatMessages l;
    l.set_expires_at_ms(1'769'817'600'000);
    std::uint32_t id = 1;
    std::size_t size = 0;
    // A nested message is written with a tag and a length that its own ByteSizeLong leaves out;
    // the flat 3 bytes approximate them. The loop ends with the first message that takes the
    // estimate to 4,000,000.
    while (size < 4'000'000) {
      auto* m = l.add_messages();
      m->set_id(id);
      m->set_text(
          fmt::format("message {} — see you at the station at {}:30, bring the tickets", id, id % 24));
      m->set_time("12:34");
      m->set_is_outgoing(id % 2 == 0);
      m->set_is_delivered(true);
      m->set_sent_at_ts(1'767'225'600 + id);
      m->set_delivered_at_ts(1'767'225'601 + id);
      m->set_sender_id(fmt::format("tavikaccountid{}", 1000 + id % 7));
      // The cast keeps the high bits: in 32 bits the shift would wrap to 0 at id 1024. Id 1 gives
      // 4,194,321.
      m->set_server_message_id((static_cast<std::int64_t>(id) << 22) + 17);
      if (id % 5 == 0) {
        auto* r = m->add_reactions();
        r->set_emoji("👍");
        r->add_tavikaccountid("tavikaccountid1001");
      }
      size += m->ByteSizeLong() + 3;
      ++id;
    }
    return l;
  }();
  return list;
}

void BM_EncodeBaseline(benchmark::State& state) {
  for (auto _ : state) {
    std::string bytes;
    chat_list().SerializeToString(&bytes);
    benchmark::DoNotOptimize(bytes);
  }
}

void BM_SetValue(benchmark::State& state) {
  for (auto _ : state) app_client_store::set_value("app.chat.messages.bench", chat_list());
}

void BM_DecodeBaseline(benchmark::State& state) {
  const std::string bytes = chat_list().SerializeAsString();
  for (auto _ : state) {
    // A new message in every round, so allocating its fields counts as part of decoding.
    std::optional<CachedChatMessages> parsed(std::in_place);
    benchmark::DoNotOptimize(parsed->ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
    benchmark::DoNotOptimize(parsed);
  }
}

void BM_GetValue(benchmark::State& state) {
  // Stores the list itself, so the read also works when a filter leaves BM_SetValue out.
  app_client_store::set_value("app.chat.messages.bench", chat_list());
  for (auto _ : state) {
    auto parsed = app_client_store::get_value<CachedChatMessages>("app.chat.messages.bench");
    benchmark::DoNotOptimize(parsed);
  }
}

// The round is part of the text, so rewriting a key in the next round really changes its value.
std::string value_for(int key, std::int64_t round) {
  return fmt::format("value of key {} in round {}, padded to a typical small record", key, round);
}

void BM_SqliteInsertBaseline(benchmark::State& state) {
  // TAVIK_DATA_DIR must be set by now, since a path cannot be built from the null that getenv
  // otherwise returns.
  const auto path = std::filesystem::path(getenv("TAVIK_DATA_DIR")) / "baseline.sqlite3";
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  // On an empty table the first round inserts its 10,000 keys; later rounds meet the same keys and
  // take the update branch.
  sqlite3_prepare_v2(db,
                     "INSERT INTO kv VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                     -1, &insert, nullptr);
  std::int64_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::pair<std::string, std::string>> rows;
    rows.reserve(kFlushKeys);
    for (int k = 0; k < kFlushKeys; ++k)
      rows.emplace_back(fmt::format("app.bench.{}", k), value_for(k, round));
    ++round;
    state.ResumeTiming();
    // Without the explicit transaction every step would commit by itself, and the loop would
    // measure 10,000 commits instead of one.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const auto& [key, value] : rows) {
      // SQLITE_STATIC makes SQLite read straight from the strings in rows, so they must stay in
      // place until the step is done. The reset keeps the bindings, and the next pair of binds
      // replaces them.
      sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_blob(insert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  // Finalized first, because sqlite3_close refuses to close a connection that still has a
  // statement.
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

void BM_Flush(benchmark::State& state) {
  std::int64_t round = 0;
  tavik::wire::ChatMessageList record;  // a small record per key, as most settings are
  for (auto _ : state) {
    state.PauseTiming();
    for (int k = 0; k < kFlushKeys; ++k) {
      // The record is reused, so without this the entries would pile up: in the first round key 3
      // would carry four texts.
      record.Clear();
      record.add_entries()->set_text(value_for(k, round));
      app_client_store::set_value(fmt::format("app.bench.{}", k), record);
    }
    ++round;
    state.ResumeTiming();
    // A failed flush is reported as an error instead of passing for a fast round.
    if (!app_client_store::flush_now()) state.SkipWithError("flush failed");
  }
}

BENCHMARK(BM_EncodeBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteInsertBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flush)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  const auto dir = tavik::bench::open_scratch_store("bench-store");
  if (!dir) return 1;
  chat_list();  // built before any measurement

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (1.00 = as fast as the baseline):",
      {{"BM_SetValue", "BM_SetValue", "BM_EncodeBaseline"},
       {"BM_GetValue", "BM_GetValue", "BM_DecodeBaseline"},
       {"BM_Flush", "BM_Flush", "BM_SqliteInsertBaseline"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::filesystem::remove_all(*dir);
  return 0;
}
