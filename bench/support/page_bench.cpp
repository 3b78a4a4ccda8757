/*
 * Assembles the script a benchmark page runs, takes the page's results over a custom scheme and
 * turns its timings into Google Benchmark entries. The fixture comes first in the markup, so the
 * harness and the page script can read it as soon as they run. The scheme handler replies to a
 * ping and carries on; any other request counts as the report and ends the session by closing the
 * windows. The statistics functions give 0 for an empty list.
 */
#include "bench/support/page_bench.h"

#include <fmt/format.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numeric>
#include <utility>

#include "veltra/fatal.h"

#ifndef TAVIK_BENCH_PAGE_HARNESS
#error "TAVIK_BENCH_PAGE_HARNESS names bench_page_harness.js"
#endif

namespace tavik::bench {

namespace {

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) veltra::fatal(fmt::format("bench: cannot read {}", path));
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// JSON as a script's literal: "</" would end the script element, and text
// beyond ASCII is escaped, as the page may read the markup in another charset.
std::string script_json(const nlohmann::json& value) {
  std::string text = value.dump(-1, ' ', true);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // JavaScript reads "\/" in a string as "/", so "</script>" written as "<\/script>" keeps its
    // value. In JSON the pair "</" can occur only inside a string, so nothing else is touched.
    if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '/') {
      out += "<\\/";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Evaluates `script` in the one web view there is.
void evaluate_in_page(const char* script) {
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w != nullptr; w = w->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
    if (child != nullptr && WEBKIT_IS_WEB_VIEW(child)) {
      webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(child), script, -1, nullptr, nullptr, nullptr,
                                          nullptr, nullptr);
    }
  }
  // The caller owns the list but not the windows in it, so only the list is freed.
  g_list_free(windows);
}

}  // namespace

std::string page_head_markup(const nlohmann::json& fixture, const char* page_script_path) {
  return "<script>\nwindow.benchFixture = " + script_json(fixture) + ";\n" +
         read_file(TAVIK_BENCH_PAGE_HARNESS) + "\n" + read_file(page_script_path) + "\n</script>\n";
}

void add_bench_scheme(desktop_host::Config& config, std::function<void(const std::string& body)> on_report) {
  using namespace desktop_host;
  config.async_scheme_handlers.emplace_back(
      "bench", [on_report = std::move(on_report)](const PageRequest& request, Responder respond) {
        respond(PageResponse{200, {{"Access-Control-Allow-Origin", "veltra://index.html"}}, ""});
        if (request.uri.starts_with("bench://ping")) {
          evaluate_in_page("window.benchPong();");
          return;
        }
        on_report(request.body);
        GList* windows = gtk_window_list_toplevels();
        // The list is a snapshot, so destroying a window does not change the links being walked.
        for (GList* w = windows; w != nullptr; w = w->next) gtk_widget_destroy(GTK_WIDGET(w->data));
        g_list_free(windows);
      });
}

void register_page_samples(const std::string& name, std::vector<double> samples) {
  // The modulo below needs a size above zero, so an empty list becomes a single sample of 0.
  if (samples.empty()) samples.push_back(0);
  const auto count = static_cast<benchmark::IterationCount>(samples.size());
  benchmark::RegisterBenchmark(name.c_str(),
                               [samples = std::move(samples)](benchmark::State& state) {
                                 std::size_t i = 0;
                                 // SetIterationTime() takes seconds: a sample of 12.5 ms is passed
                                 // as 0.0125. Each run of the benchmark, such as a repetition,
                                 // starts again at the first sample.
                                 for (auto _ : state)
                                   state.SetIterationTime(samples[i++ % samples.size()] / 1000.0);
                               })
      ->UseManualTime()
      ->Iterations(count)
      ->Unit(benchmark::kMillisecond);
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double mean(const std::vector<double>& values) {
  if (values.empty()) return 0;
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Adding 0.5 before the cast rounds the rank to the nearest index. With 10 values, p = 0.95
  // gives 8.55 + 0.5 = 9.05, index 9, and p = 0.5 gives index 5, the upper of the middle pair.
  return values[std::min(values.size() - 1,
                         static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5))];
}

}  // namespace tavik::bench
