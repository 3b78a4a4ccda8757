// The WhatsApp transcript reader over a generated 128 MiB Android-layout
// export (messages of realistic lengths, continuation lines, attachment
// markers and system lines), beside memchr counting the same text's lines
// (the floor). Both are reported in GB/s (target for the reader: >= 1 GB/s)
// with their ratio, and the reader's peak resident size is set against the
// file's size (target <= 1x; a miss is printed, not an error). The reader
// makes the compact records an import keeps (transcript.h).

#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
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

// A fixed sequence, so every run reads the same transcript.
class Sequence {
 public:
  std::uint32_t next(std::uint32_t below) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_ % below);
  }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

std::string transcript() {
  static constexpr std::string_view kSenders[] = {"Ann", "Bob Miller", "Grandma", "Carlos García",
                                                  "+44 7700 900123"};
  static constexpr std::string_view kWords[] = {
      "ok",   "see",  "you",   "tomorrow", "at",    "the", "station", "😂",     "thanks", "for", "dinner",
      "love", "that", "photo", "lol",      "where", "are", "we",      "going", "now?",   "👍"};
  Sequence seq;
  std::string text;
  const std::size_t size = transcript_bytes();
  text.reserve(size + 4096);
  text +=
      "12/03/2024, 14:07 - Messages and calls are end-to-end encrypted. No one outside of this chat, not "
      "even "
      "WhatsApp, can read or listen to them. Tap to learn more.\n";
  std::int64_t minute = 0;
  while (text.size() < size) {
    minute += seq.next(30);
    const unsigned day = 1 + static_cast<unsigned>(minute / 1440 % 28);
    const unsigned month = 1 + static_cast<unsigned>(minute / (1440 * 28) % 12);
    const unsigned year = 2020 + static_cast<unsigned>(minute / (1440 * 28 * 12) % 5);
    text += fmt::format("{:02}/{:02}/{}, {:02}:{:02} - ", day, month, year, minute / 60 % 24, minute % 60);
    const std::uint32_t kind = seq.next(100);
    if (kind == 0) {
      text += fmt::format("{} added {}\n", kSenders[seq.next(5)], kSenders[seq.next(5)]);
      continue;
    }
    text += kSenders[seq.next(5)];
    text += ": ";
    if (kind < 4) {
      text += "<Media omitted>\n";
      continue;
    }
    if (kind == 4) {
      text += fmt::format("IMG-2024{:04}-WA{:04}.jpg (file attached)\n", seq.next(10000), seq.next(10000));
      continue;
    }
    // Mostly short messages, a few long ones: 1 to 12 words, or up to 60.
    const std::uint32_t words = kind < 90 ? 1 + seq.next(12) : 1 + seq.next(60);
    for (std::uint32_t w = 0; w < words; ++w) {
      if (w > 0) text += ' ';
      text += kWords[seq.next(std::size(kWords))];
    }
    text += '\n';
    if (kind >= 95) text += "and another line of the same message\n";
  }
  return text;
}

const std::string& shared_transcript() {
  static const std::string text = transcript();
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

BENCHMARK(BM_MemchrLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WhatsAppRead)->Unit(benchmark::kMillisecond);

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
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (time; the reader's target is 1 GB/s, the floor's rate above):",
      {{"WhatsApp reader / memchr line count", "BM_WhatsAppRead", "BM_MemchrLines"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
