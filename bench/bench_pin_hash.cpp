// The PIN hash beside its floor: 100,000 one-shot SHA-256 calls over 32 bytes
// in a plain loop, in the same run. The hash does exactly that work plus one
// short first round and the hex form, so anything more (a digest fetched or
// a buffer allocated every round) shows as a ratio above 1.

#include <benchmark/benchmark.h>
#include <openssl/sha.h>

#include "bench/support/ratio_reporter.h"
#include "src/ui/pin_gate/pin_gate.h"

namespace {

void BM_PinHashBaseline(benchmark::State& state) {
  unsigned char digest[SHA256_DIGEST_LENGTH] = {1, 2, 3};
  for (auto _ : state) {
    for (int i = 0; i < 100'000; ++i) SHA256(digest, sizeof digest, digest);
    benchmark::DoNotOptimize(digest);
  }
}

void BM_PinHash(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tavik::pin_gate::hash_pin("123456"));
}

BENCHMARK(BM_PinHashBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PinHash)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratio to the baseline of the same run (1.00 = as fast as the baseline):",
      {{"hash_pin", "BM_PinHash", "BM_PinHashBaseline"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return 0;
}
