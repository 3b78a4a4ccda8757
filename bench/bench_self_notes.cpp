// Saving 10,000 self notes of 3 MiB in all, whose stored copy must drop its
// oldest notes to fit 2 MiB, beside one protobuf encode of the notes that
// are kept.

#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "client_store/typed_access.h"
#include "src/ui/state/self_notes_sync/self_notes.h"

namespace {

using namespace tavik;

// Builds one fixed list of notes and times saving all of it against encoding only what the store
// holds after such a save. The baseline does its own save and reads the result back before its
// loop, so it needs the scratch store that main opens but not an earlier run of the other
// benchmark. The counters report the size of the full list and the number of notes kept.
constexpr int kNotes = 10'000;
constexpr std::size_t kTotalBytes = 3 * 1024 * 1024;

store::SelfNoteRecordsList notes() {
  store::SelfNoteRecordsList list;
  // 3,145,728 / 10,000 is 314, less 60 for the other fields leaves 254. With the six characters of
  // the number prefix every text is 260 bytes long.
  const std::size_t text_size = kTotalBytes / kNotes - 60;
  for (int i = 0; i < kNotes; ++i) {
    auto& note = *list.add_entries();
    note.set_id(static_cast<std::uint32_t>(i + 1));
    note.set_text(fmt::format("{:05} ", i) + std::string(text_size, 'n'));
    note.set_created_at(1'767'225'600 + i);
    note.set_origin("self");
    // Widened before the shift, since a 32-bit int would overflow from i = 511 on: 512 << 22 is
    // 2,147,483,648.
    note.set_server_message_id((std::int64_t{i} + 1) << 22);
    note.set_client_nonce(fmt::format("{:032x}", i));
  }
  return list;
}

void BM_EncodeKeptBaseline(benchmark::State& state) {
  self_notes::save_self_notes(notes());
  const auto kept = app_client_store::get_value<store::SelfNoteRecordsList>(self_notes::kSelfNotesKey);
  for (auto _ : state) {
    std::string bytes;
    kept->SerializeToString(&bytes);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["kept"] = kept->entries_size();
}

void BM_SaveSelfNotes(benchmark::State& state) {
  // Built once and const, so every round saves the same full list and the cost of building it
  // stays out of the time.
  const store::SelfNoteRecordsList all = notes();
  state.counters["bytes"] = static_cast<double>(all.ByteSizeLong());
  for (auto _ : state) self_notes::save_self_notes(all);
}

BENCHMARK(BM_EncodeKeptBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveSelfNotes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  const auto dir = tavik::bench::open_scratch_store("bench-self-notes");
  if (!dir) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (1.00 = as fast as the baseline; target <= 2.00):",
      {{"BM_SaveSelfNotes", "BM_SaveSelfNotes", "BM_EncodeKeptBaseline"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*dir);
  return 0;
}
