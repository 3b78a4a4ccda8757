/*
 * Gathers one time per benchmark while results come in and prints the ratios at the end.
 * ReportRuns() passes the runs on to the console table and fills times_, which Finalize() then
 * searches for both names of each pair.
 */
#include "bench/support/ratio_reporter.h"

#include <cstdio>
#include <utility>

namespace tavik::bench {

RatioReporter::RatioReporter(std::string heading, std::vector<RatioPair> pairs)
    : heading_(std::move(heading)), pairs_(std::move(pairs)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    // With repetitions, their median stands for the benchmark.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.run_type != Run::RT_Iteration && !median) continue;
    Time& time = times_[run.run_name.function_name];
    // A median, once stored, is not replaced by a single run; between single runs the last one
    // wins.
    if (time.median && !median) continue;
    time = {run.GetAdjustedRealTime(), benchmark::GetTimeUnitString(run.time_unit), median};
  }
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::printf("\n%s\n", heading_.c_str());
  for (const RatioPair& pair : pairs_) {
    auto m = times_.find(pair.measured);
    auto b = times_.find(pair.baseline);
    // A pair is left out when either side has no time, as when a filter ran only one.
    if (m == times_.end() || b == times_.end() || b->second.value <= 0) continue;
    std::printf("  %-28s %10.2f %-2s vs %10.2f %-2s  ratio %7.2f\n", pair.label.c_str(), m->second.value,
                m->second.unit.c_str(), b->second.value, b->second.unit.c_str(),
                m->second.value / b->second.value);
  }
}

}  // namespace tavik::bench
