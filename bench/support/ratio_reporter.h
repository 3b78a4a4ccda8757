#pragma once
// Prints the usual table, then each measured benchmark's time beside its
// baseline's from the same run and their ratio. Benchmarks are matched by the
// name they were registered under.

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
    double value;
    std::string unit;
  };
  std::string heading_;
  std::vector<RatioPair> pairs_;
  std::map<std::string, Time> times_;
};

}  // namespace tavik::bench
