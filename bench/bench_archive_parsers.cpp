// The WhatsApp import over a generated 128 MiB Android-layout export
// (messages of realistic lengths, continuation lines, attachment markers and
// system lines), as the program runs it on the worker pool: every message
// read, handed on as its full record and written to the archive's body file,
// which is synced. Its floor, in the same run: the compact read (the reader
// alone, making the 24-byte records of transcript.h) plus writing the same
// body's bytes to a file and syncing it (target: the import <= 1.5x the
// floor). Beside them the compact read against memchr counting the text's
// lines, both in GB/s (target for the reader: >= 1 GB/s), and the reader's
// peak resident size against the file's size (target <= 1x). A miss is
// printed, not an error. The body files go to TAVIK_BENCH_BODY_DIR, else the
// system's temporary folder: put it on the disk the program's data is on.

#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/whatsapp_transcript.h"
#include "src/ui/archives/archive_bodies.h"
#include "src/ui/archives/archive_files/archive_read.h"
#include "src/ui/archives/archive_parsers/whatsapp_export.h"

namespace {

using namespace tavik;

// 128 MiB; TAVIK_BENCH_TRANSCRIPT_MIB sets another size (to tell the reading
// from the paging of what it makes).
std::size_t transcript_bytes() {
  const char* mib = std::getenv("TAVIK_BENCH_TRANSCRIPT_MIB");
  const long value = mib ? std::atol(mib) : 0;
  return std::size_t(value > 0 ? value : 128) << 20;
}

const std::string& shared_transcript() {
  static const std::string text = bench::whatsapp_transcript(transcript_bytes());
  return text;
}

void set_rate(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["GB/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * bytes) / 1e9, benchmark::Counter::kIsRate);
}

void BM_MemchrLines(benchmark::State& state) {
  const std::string& text = shared_transcript();
  for (auto _ : state) {
    std::size_t lines = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      ++lines;
      p = static_cast<const char*>(nl) + 1;
    }
    benchmark::DoNotOptimize(lines);
  }
  set_rate(state, shared_transcript().size());
}

void BM_WhatsAppRead(benchmark::State& state) {
  const std::string& text = shared_transcript();
  std::size_t messages = 0;
  for (auto _ : state) {
    auto transcript = archives::read_whatsapp_transcript(text);
    messages = transcript ? transcript->messages.size() : 0;
    benchmark::DoNotOptimize(transcript);
  }
  set_rate(state, text.size());
  state.counters["messages"] = static_cast<double>(messages);
}

// Where the bodies are written: a folder of this run, removed at the end.
const std::filesystem::path& body_folder() {
  static const std::filesystem::path folder = [] {
    const char* dir = std::getenv("TAVIK_BENCH_BODY_DIR");
    const std::filesystem::path base = dir && *dir ? dir : std::filesystem::temp_directory_path();
    return base / fmt::format("tavik-bench-bodies-{}", ::getpid());
  }();
  return folder;
}

archive_files::ImportedEntries import_once(const std::string& text) {
  const archives::ImportClock clock{1'700'000'000, [](std::string_view) { return std::string("0"); }};
  archive_files::ImportProgress progress;
  return archive_files::import_text_into_bodies(archives::ArchiveSource::WhatsApp, text, "Ann", "Chat", clock,
                                                body_folder(), progress);
}

// The body the import writes for the transcript, made once by the import
// itself: the bytes the floor writes.
const std::string& shared_body() {
  static const std::string body = [] {
    auto entries = import_once(shared_transcript());
    if (!entries || entries->size() != 1) {
      fmt::print(stderr, "the import failed: {}\n", entries ? "not one chat" : entries.error());
      std::exit(1);
    }
    auto bytes = archives::read_archive_body(body_folder(), entries->front());
    archives::remove_archive_body(body_folder(), entries->front().body_file);
    if (!bytes) {
      fmt::print(stderr, "the body does not read: {}\n", bytes.error());
      std::exit(1);
    }
    return std::move(*bytes);
  }();
  return body;
}

void BM_WhatsAppImport(benchmark::State& state) {
  const std::string& text = shared_transcript();
  std::uint32_t messages = 0;
  for (auto _ : state) {
    auto entries = import_once(text);
    state.PauseTiming();
    if (!entries) {
      state.SkipWithError(entries.error().c_str());
      break;
    }
    messages = entries->front().message_count;
    archives::remove_archive_body(body_folder(), entries->front().body_file);
    state.ResumeTiming();
  }
  set_rate(state, text.size());
  state.counters["messages"] = static_cast<double>(messages);
}

// The compact read, then the import's body written a MiB at a time to a new
// file of the same folder and synced.
void BM_ImportFloor(benchmark::State& state) {
  const std::string& text = shared_transcript();
  const std::string& body = shared_body();
  const std::filesystem::path path = body_folder() / "floor.body";
  for (auto _ : state) {
    auto transcript = archives::read_whatsapp_transcript(text);
    benchmark::DoNotOptimize(transcript);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file != nullptr;
    for (std::size_t at = 0; written && at < body.size(); at += std::size_t{1} << 20) {
      const std::size_t n = std::min(body.size() - at, std::size_t{1} << 20);
      written = std::fwrite(body.data() + at, 1, n, file) == n;
    }
    written = written && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    if (file != nullptr) written = std::fclose(file) == 0 && written;
    state.PauseTiming();
    if (!written) {
      state.SkipWithError("cannot write the floor's body");
      break;
    }
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
  set_rate(state, text.size());
  state.counters["body MiB"] = static_cast<double>(body.size()) / 1048576;
}

BENCHMARK(BM_MemchrLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WhatsAppRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WhatsAppImport)->Unit(benchmark::kMillisecond);

// The peak resident size while the transcript is read, above what the
// process held before (the transcript included), against the file's size.
void report_peak_memory() {
  const std::string& text = shared_transcript();
  std::ofstream("/proc/self/clear_refs") << "5";
  const auto before = bench::status_kib("VmRSS:");
  std::size_t messages = 0;
  {
    auto transcript = archives::read_whatsapp_transcript(text);
    messages = transcript ? transcript->messages.size() : 0;
  }
  const auto peak = bench::status_kib("VmHWM:");
  if (!before || !peak) {
    fmt::print("peak memory: /proc/self/status unreadable\n");
    return;
  }
  const double grown = static_cast<double>(*peak - *before) * 1024;
  const double ratio = grown / static_cast<double>(text.size());
  fmt::print(
      "peak memory while reading: {:.1f} MiB above {:.1f} MiB for a {:.1f} MiB transcript of {} messages: "
      "{:.2f}x (target <= 1.00){}\n",
      grown / 1048576, static_cast<double>(*before) / 1024, static_cast<double>(text.size()) / 1048576,
      messages, ratio, ratio <= 1.0 ? "" : "  MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  report_peak_memory();
  std::filesystem::create_directories(body_folder());
  fmt::print("bodies written under {}\n", body_folder().string());
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (time; the import's target is 1.5 x its floor, the reader's "
      "1 GB/s):",
      {{"WhatsApp import as the program runs it / compact read + body written and synced",
        "BM_WhatsAppImport", "BM_ImportFloor"},
       {"WhatsApp compact reader / memchr line count", "BM_WhatsAppRead", "BM_MemchrLines"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(body_folder(), ec);
  return 0;
}
