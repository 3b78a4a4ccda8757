#pragma once
// What the web-view benchmarks share on the native side: the page's script
// (the fixture, bench_page_harness.js and the bench's own page half), the
// bench:// scheme that takes the page's report, replaying the page's
// samples into Google Benchmark and the statistics printed beside them.

#include <benchmark/benchmark.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "desktop_host/host.h"

namespace tavik::bench {

// The head markup: `fixture` as window.benchFixture, then the harness, then
// the page script read from `page_script_path`.
std::string page_head_markup(const nlohmann::json& fixture, const char* page_script_path);

// The bench:// scheme: "ping" answers the harness's round trip; a report's
// body goes to `on_report`, then every window closes and the host returns.
void add_bench_scheme(desktop_host::Config& config, std::function<void(const std::string& body)> on_report);

// Registers `name` as a benchmark whose iteration times are the page's
// samples (milliseconds), one iteration per sample.
void register_page_samples(const std::string& name, std::vector<double> samples);

// The middle value; for an even count, the mean of the middle pair.
double median(std::vector<double> values);
double mean(const std::vector<double>& values);
// The nearest-rank value at `p` (0 to 1).
double percentile(std::vector<double> values, double p);

}  // namespace tavik::bench
