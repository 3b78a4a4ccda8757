// The realtime channel's page-boundary text against GLib Base64 of the same
// bytes: building the flush script for 500 queued 200-byte frames, and
// decoding the "f:" digits of a 1 KiB and a 4 MiB inbound frame.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <string>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "src/ui/call_runtime/hex_frames.h"
#include "src/ui/call_runtime/page_scripts.h"

namespace {

// Feeds the same repeatable bytes to the channel's hex text code and to GLib Base64, so each pair
// of benchmarks differs in the text format and its code, not in the payload. The flush pair shares
// one static set of frames, while each decode pair generates its input from the same size and
// seed. Inputs for decoding are encoded ahead of the timed loop. main then pairs the benchmarks by
// name.
std::string pseudo_random_bytes(std::size_t n, unsigned seed) {
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; ++i) {
    // The unsigned product wraps, which the generator relies on. Bits 16 to 23 become the byte:
    // seed 0 steps to 12345 and gives 0x00, then to 3554416254 and gives 0xDC.
    seed = seed * 1103515245u + 12345u;
    out[i] = static_cast<char>(seed >> 16);
  }
  return out;
}

const std::vector<std::string>& queued_frames() {
  static const std::vector<std::string> frames = [] {
    std::vector<std::string> out;
    for (unsigned i = 0; i < 500; ++i) out.push_back(pseudo_random_bytes(204, i));  // prefix + 200 bytes
    return out;
  }();
  return frames;
}

void BM_FlushScript(benchmark::State& state) {
  for (auto _ : state) {
    std::string script = tavik::call_runtime::flush_script(queued_frames());
    benchmark::DoNotOptimize(script);
  }
}

void BM_FlushScriptBaseline(benchmark::State& state) {
  for (auto _ : state) {
    std::string script;
    for (const std::string& f : queued_frames()) {
      // Each 204-byte frame becomes 272 characters, 136,000 for the 500 frames. GLib allocates
      // every text anew, so it is freed inside the loop and that cost is part of the baseline.
      gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(f.data()), f.size());
      script += text;
      g_free(text);
    }
    benchmark::DoNotOptimize(script);
  }
}

void decode(benchmark::State& state) {
  const std::string hex = tavik::call_runtime::encode_frame_hex(pseudo_random_bytes(state.range(0), 7));
  for (auto _ : state) {
    std::string bytes = tavik::call_runtime::decode_frame_hex(hex);
    benchmark::DoNotOptimize(bytes);
  }
  // Counts decoded bytes, not characters of text, so the throughput compares directly with the
  // baseline although the two texts encode the bytes differently.
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void decode_baseline(benchmark::State& state) {
  const std::string bytes = pseudo_random_bytes(state.range(0), 7);
  gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  for (auto _ : state) {
    gsize size = 0;
    guchar* out = g_base64_decode(text, &size);
    benchmark::DoNotOptimize(out);
    g_free(out);
  }
  g_free(text);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Each size gets a function name of its own, because the ratio table in main refers to benchmarks
// by name.
void BM_Decode1KiB(benchmark::State& state) { decode(state); }
void BM_Decode1KiBBaseline(benchmark::State& state) { decode_baseline(state); }
void BM_Decode4MiB(benchmark::State& state) { decode(state); }
void BM_Decode4MiBBaseline(benchmark::State& state) { decode_baseline(state); }

BENCHMARK(BM_FlushScriptBaseline);
BENCHMARK(BM_FlushScript);
BENCHMARK(BM_Decode1KiBBaseline)->Arg(1024);
BENCHMARK(BM_Decode1KiB)->Arg(1024);
BENCHMARK(BM_Decode4MiBBaseline)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode4MiB)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios to GLib Base64 of the same bytes in this run (1.00 = as fast; target at most 1.5):",
      {{"flush script, 500 x 200 B", "BM_FlushScript", "BM_FlushScriptBaseline"},
       {"f: decode, 1 KiB", "BM_Decode1KiB", "BM_Decode1KiBBaseline"},
       {"f: decode, 4 MiB", "BM_Decode4MiB", "BM_Decode4MiBBaseline"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return 0;
}
