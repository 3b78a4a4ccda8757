// The strict JSON reader every answer and stored list goes through, beside
// the library's plain parse of the same text in the same run: one array of
// 100,000 records shaped like a page of messages (target <= 1.5x, and the
// ratio the same at 400,000: the reader is linear in the text).
// A miss is printed with the ratios, not an error.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/ratio_reporter.h"
#include "src/models/strict_json.h"

namespace {

std::string records(std::size_t count) {
  std::string text = "[";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += fmt::format(
        R"({{"id":"m{}","sender":"u{}","body":"Message {} about the trip, the hotel and the train",)"
        R"("sent_at":{},"edited":{},"reactions":[{{"emoji":"👍","count":{}}}],"reply_to":{}}})",
        i, i % 37, i, 1709596800 + i * 300, i % 9 == 0 ? "true" : "false", i % 5,
        i % 10 == 5 ? fmt::format("\"m{}\"", i - 1) : std::string("null"));
  }
  return text + "]";
}

void plain_parse(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void strict_parse(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto value = tavik::models::parse_json_strict(text);
    if (!value) state.SkipWithError("the strict reader refused the records");
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

const std::string& records_100k() {
  static const std::string text = records(100'000);
  return text;
}
const std::string& records_400k() {
  static const std::string text = records(400'000);
  return text;
}

void BM_PlainParse100k(benchmark::State& state) { plain_parse(state, records_100k()); }
void BM_StrictParse100k(benchmark::State& state) { strict_parse(state, records_100k()); }
void BM_PlainParse400k(benchmark::State& state) { plain_parse(state, records_400k()); }
void BM_StrictParse400k(benchmark::State& state) { strict_parse(state, records_400k()); }

BENCHMARK(BM_PlainParse100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrictParse100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainParse400k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrictParse400k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios to the plain parse of the same text (target <= 1.50, the same at both sizes):",
      {{"strict / plain, 100,000 records", "BM_StrictParse100k", "BM_PlainParse100k"},
       {"strict / plain, 400,000 records", "BM_StrictParse400k", "BM_PlainParse400k"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
