// One keystroke in the contacts screen's Phone search: the filter over
// 10,000 saved contacts (trim, lower case, the search's digits, a name or
// number match, each number listed once), beside a plain lower-case
// substring scan of the same names. Target: at most 1.5 times the scan.

#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/support/ratio_reporter.h"
#include "src/ui/contacts/contacts_list/contacts_rules.h"

namespace {

using tavik::contacts_list::ContactRow;

constexpr int kRows = 10'000;
constexpr const char* kSearch = "contact 12";

std::vector<ContactRow> rows() {
  std::vector<ContactRow> out;
  for (int i = 0; i < kRows; ++i)
    out.push_back(
        {.name = fmt::format("Contact {:05}", i), .phone = fmt::format("+65 9{:03} {:04}", i / 100, i)});
  return out;
}

void BM_LowerCaseScanBaseline(benchmark::State& state) {
  const std::vector<ContactRow> all = rows();
  for (auto _ : state) {
    std::vector<const ContactRow*> hits;
    for (const ContactRow& row : all) {
      std::string name = row.name;
      std::ranges::transform(name, name.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
      if (name.find(kSearch) != std::string::npos) hits.push_back(&row);
    }
    benchmark::DoNotOptimize(hits);
  }
}

void BM_PhoneSearch(benchmark::State& state) {
  const std::vector<ContactRow> all = rows();
  for (auto _ : state) benchmark::DoNotOptimize(tavik::contacts_list::filter_phone_rows(all, " Contact 12"));
}

BENCHMARK(BM_LowerCaseScanBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhoneSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (1.00 = as fast as a lower-case substring scan; target <= "
      "1.5):",
      {{"BM_PhoneSearch", "BM_PhoneSearch", "BM_LowerCaseScanBaseline"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
