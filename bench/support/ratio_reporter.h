#pragma once
// Prints the usual table, then each measured benchmark's time beside its
// baseline's from the same run and their ratio. Benchmarks are matched by the
// name they were registered under; run with repetitions
// (--benchmark_repetitions, best with --benchmark_enable_random_interleaving
// on a busy machine), each one's median is taken.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tavik::bench {

struct RatioPair {
  std::string label;
  std::string measured;
  std::string baseline;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter(std::string heading, std::vector<RatioPair> pairs);
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Time {
    double value = 0;
    std::string unit;
    bool median = false;
  };
  std::string heading_;
  std::vector<RatioPair> pairs_;
  std::map<std::string, Time> times_;
};

}  // namespace tavik::bench
