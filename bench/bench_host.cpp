// End to end through the real web view: for each keyed-list operation, a
// click in the page reaches the native handler, the runtime renders, and the
// batch is applied in the page. Beside it, the same DOM work done by plain
// JavaScript in the same web view. The page measures both
// (bench_host_page.js); this program replays its samples into Google
// Benchmark and prints each operation's ratio over the plain JavaScript.
//
// Needs a display; how to run it headless is in bench/README.md.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <glib.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/support/keyed_rows.h"
#include "bench/support/page_bench.h"
#include "bench/support/ratio_reporter.h"
#include "desktop_host/host.h"
#include "desktop_host/vdom_root.h"
#include "veltra/fatal.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace {

using namespace veltra::html;
using veltra::Element;

using tavik::bench::make_rows;
using tavik::bench::mean;
using tavik::bench::median;
using tavik::bench::percentile;
using tavik::bench::Row;

// The operations, in the order of the page's list (op-0, op-1, ...).
using Operation = void (*)(std::vector<Row>&);
const Operation kOperations[] = {
    [](std::vector<Row>& rows) { rows = make_rows(1000); },
    [](std::vector<Row>& rows) { rows = make_rows(1000); },
    [](std::vector<Row>& rows) {
      for (std::size_t i = 0; i < rows.size(); i += 10) rows[i].label += " !!!";
    },
    [](std::vector<Row>& rows) { std::swap(rows[1], rows[998]); },
    [](std::vector<Row>& rows) { rows.erase(rows.begin() + 500); },
    [](std::vector<Row>& rows) {
      auto more = make_rows(1000);
      rows.insert(rows.end(), more.begin(), more.end());
    },
    [](std::vector<Row>& rows) { rows.clear(); },
    [](std::vector<Row>& rows) { rows = make_rows(10000); },
};

// The cells of one row; `attrs` are the row element's own.
Element row_element(const Row& r, veltra::html::Attrs attrs) {
  return tr(
      std::move(attrs), td({class_("col-md-1")}, std::to_string(r.id)),
      td({class_("col-md-4")}, a({on_click([] {})}, r.label)),
      td({class_("col-md-1")},
         a({on_click([] {})}, span({class_("glyphicon glyphicon-remove"), attr("aria-hidden", "true")}))),
      td({class_("col-md-6")}));
}

// A row is a component of its own, as a screen writes a list: a render of
// the list renders again only the rows whose props changed.
Element BenchRow(const Row& r) { return row_element(r, {}); }

// BENCH_HOST_ROWS=inline: the rows are elements of the list's own render, so
// every render of the list builds and diffs all of them (the earlier shape).
bool g_inline_rows = false;

Element BenchRoot() {
  auto rows = veltra::use_signal(std::vector<Row>{});
  // Every reset changes the page, so the page always gets a batch to wait for.
  auto resets = veltra::use_signal(0);
  auto ticks = veltra::use_signal(0);
  std::vector<Element> buttons;
  for (std::size_t before : {0, 1000}) {
    buttons.push_back(button({id(fmt::format("reset-{}", before)), on_click([rows, resets, before] {
                                rows.set(make_rows(before));
                                resets.set(resets.peek() + 1);
                              })},
                             fmt::format("reset {}", resets.read())));
  }
  for (std::size_t i = 0; i < std::size(kOperations); ++i) {
    // Every operation changes the rows, so they are written in place, as a
    // screen writes a large list: with_mut would copy and compare all of them.
    buttons.push_back(button({id(fmt::format("op-{}", i)), on_click([rows, i] {
                                rows.change([i](std::vector<Row>& r) {
                                  kOperations[i](r);
                                  return true;
                                });
                              })},
                             fmt::format("op {}", i)));
  }
  buttons.push_back(button({id("tick"), on_click([ticks] { ticks.set(ticks.peek() + 1); })}, "tick"));
  buttons.push_back(span({id("ticks")}, std::to_string(ticks.read())));
  std::vector<Element> items;
  items.reserve(rows.read().size());
  for (const Row& r : rows.read()) {
    items.push_back(g_inline_rows ? row_element(r, {key(r.id)}) : veltra::component(BenchRow, r, r.id));
  }
  return div(
      {}, div({}, std::move(buttons)),
      table({class_("table table-hover table-striped test-data")}, tbody({id("tbody")}, std::move(items))));
}

// The native side of each page event, as the host's event channel runs it:
// the handlers, then the render of what they changed (the batch that goes
// back in the event's answer). One sample per event, in the order the page
// sends them.
struct NativeSample {
  double dispatch_ms = 0;
  double render_ms = 0;
};
std::vector<NativeSample> g_native;

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The bench's root, timed around the calls the host makes into it.
class TimedRoot final : public tavik::desktop_host::WindowRoot {
 public:
  explicit TimedRoot(std::unique_ptr<tavik::desktop_host::WindowRoot> inner) : inner_(std::move(inner)) {}
  void set_wake(std::function<void()> wake) override { inner_->set_wake(std::move(wake)); }
  void rebuild(veltra::MutationWriter& out) override { inner_->rebuild(out); }
  bool has_work() override { return inner_->has_work(); }
  void render(veltra::MutationWriter& out) override {
    auto start = std::chrono::steady_clock::now();
    inner_->render(out);
    if (!g_native.empty()) g_native.back().render_ms += ms_since(start);
  }
  bool dispatch_event(tavik::desktop_host::DomEvent event) override {
    auto start = std::chrono::steady_clock::now();
    bool prevent = inner_->dispatch_event(std::move(event));
    g_native.push_back({ms_since(start), 0});
    return prevent;
  }

 private:
  std::unique_ptr<tavik::desktop_host::WindowRoot> inner_;
};

void report(const std::string& body, int argc, char** argv) {
  nlohmann::json results = nlohmann::json::parse(body, nullptr, false);
  if (!results.is_object() || !results.contains("operations"))
    veltra::fatal("bench_host: the page sent no results");
  std::vector<tavik::bench::RatioPair> pairs;
  struct Split {
    std::string name;
    double host, js, request, apply;
    double dispatch = 0, render = 0;  // medians of the native side
    double host_median = 0, js_median = 0;
  };
  std::vector<Split> splits;
  // The page sends, per sample, the reset's click and then the operation's;
  // the first `warmup` samples of each operation are not kept.
  const std::size_t warmup = results.value("warmup", 0);
  std::size_t event = 0;
  std::size_t expected_events = 0;
  for (const auto& op : results.at("operations")) expected_events += 2 * (op.at("host").size() + warmup);
  const bool native_known = g_native.size() >= expected_events;
  for (const auto& op : results.at("operations")) {
    auto name = op.at("name").get<std::string>();
    pairs.push_back({name, "host/" + name, "js/" + name});
    for (const char* side : {"host", "js"}) {
      tavik::bench::register_page_samples(std::string(side) + "/" + name,
                                          op.at(side).get<std::vector<double>>());
    }
    Split split{
        name, mean(op.at("host").get<std::vector<double>>()), mean(op.at("js").get<std::vector<double>>()),
        mean(op.at("request").get<std::vector<double>>()), mean(op.at("apply").get<std::vector<double>>())};
    split.host_median = median(op.at("host").get<std::vector<double>>());
    split.js_median = median(op.at("js").get<std::vector<double>>());
    const std::size_t samples = op.at("host").size() + warmup;
    if (native_known) {
      std::vector<double> dispatch;
      std::vector<double> render;
      for (std::size_t s = warmup; s < samples; ++s) {
        const NativeSample& n = g_native[event + 2 * s + 1];
        dispatch.push_back(n.dispatch_ms);
        render.push_back(n.render_ms);
      }
      split.dispatch = median(dispatch);
      split.render = median(render);
    }
    event += 2 * samples;
    splits.push_back(split);
  }
  benchmark::Initialize(&argc, argv);
  tavik::bench::RatioReporter reporter(
      "click -> native handler -> render -> batch applied, over the same DOM work in plain JS:", pairs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double round_trip = mean(results.at("round_trip").get<std::vector<double>>());
  std::printf("\nbare round trip (synchronous request + one script evaluation): %.3f ms\n", round_trip);
  if (results.contains("settled_round_trip")) {
    // Each operation's sample starts from a settled page, where the
    // transfers cost more than back to back.
    std::printf("the same from a settled page: %.3f ms\n",
                mean(results.at("settled_round_trip").get<std::vector<double>>()));
  }
  std::printf(
      "\nwhere a host sample goes (means, ms): event request, apply, the rest (delivery, decode);\n"
      "fixed cost = host - plain JS, against 2 x the bare round trip (%.3f ms); by medians, the same\n"
      "from the medians of whole-millisecond samples, which a loaded machine's outliers do not move:\n",
      2 * round_trip);
  for (const Split& s : splits) {
    std::printf("  %-28s request %7.2f  apply %7.2f  rest %7.2f  fixed %7.2f  (by medians %6.2f)\n",
                s.name.c_str(), s.request, s.apply, s.host - s.request - s.apply, s.host - s.js,
                s.host_median - s.js_median);
  }
  if (native_known) {
    std::printf(
        "\ninside the request, the host's own part (medians, ms): the handlers, and the render and\n"
        "diff writing the batch its answer carries:\n");
    for (const Split& s : splits)
      std::printf("  %-28s dispatch %6.2f  render %7.2f\n", s.name.c_str(), s.dispatch, s.render);
  }
  auto clicks = results.at("ticks").get<std::vector<double>>();
  std::printf(
      "\n%zu clicks, each changing one text, click -> DOM changed: p50 %.2f ms  p99 %.2f ms  max %.2f ms\n",
      clicks.size(), percentile(clicks, 0.5), percentile(clicks, 0.99),
      clicks.empty() ? 0.0 : *std::max_element(clicks.begin(), clicks.end()));
  // Each click is one event, and the clicks are the last events the page
  // sends: the host's own part of the slowest clicks tells its share of the
  // tail from the time the page waited for the host to be scheduled at all.
  if (native_known && !clicks.empty() && g_native.size() >= event + clicks.size()) {
    const std::size_t first = g_native.size() - clicks.size();
    const double p99 = percentile(clicks, 0.99);
    const auto request = results.value("tick_request", std::vector<double>(clicks.size(), 0.0));
    const auto apply = results.value("tick_apply", std::vector<double>(clicks.size(), 0.0));
    std::vector<double> all, slowest, slowest_request, slowest_apply, slowest_rest;
    for (std::size_t i = 0; i < clicks.size(); ++i) {
      const double own = g_native[first + i].dispatch_ms + g_native[first + i].render_ms;
      all.push_back(own);
      if (clicks[i] < p99) continue;
      slowest.push_back(own);
      if (i < request.size() && i < apply.size()) {
        slowest_request.push_back(request[i]);
        slowest_apply.push_back(apply[i]);
        slowest_rest.push_back(clicks[i] - request[i] - apply[i]);
      }
    }
    std::printf(
        "  the host's own part of a click (dispatch + render): median %.2f ms over all; over the %zu at or "
        "above the p99: median %.2f ms, max %.2f ms\n",
        median(all), slowest.size(), median(slowest), *std::max_element(slowest.begin(), slowest.end()));
    if (!slowest_request.empty()) {
      std::printf(
          "  those clicks as the page saw them (medians, ms): the event request %.2f (the host's part "
          "above included), the batch's apply %.2f, the rest (the click's dispatch, the wait for the "
          "batch) %.2f\n",
          median(slowest_request), median(slowest_apply), median(slowest_rest));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavik::desktop_host;
  veltra::init_main_thread();
  const char* rows_shape = std::getenv("BENCH_HOST_ROWS");
  g_inline_rows = rows_shape != nullptr && std::string_view(rows_shape) == "inline";
  if (!gtk_init_check(&argc, &argv)) veltra::fatal("bench_host: cannot open the display");
  veltra::log::install_logging();

  char data_template[] = "/tmp/bench_host_XXXXXX";
  if (g_mkdtemp(data_template) == nullptr) veltra::fatal("bench_host: no temporary folder");
  const std::filesystem::path web_data = data_template;

  Config config;
  config.window_settings.title = "Tavik Chat";
  config.window_settings.width = 430.0;
  config.window_settings.height = 920.0;
  config.web_data_folder = web_data;
  config.extra_head_markup =
      tavik::bench::page_head_markup(nlohmann::json::object(), TAVIK_BENCH_PAGE_SCRIPT);
  tavik::bench::add_bench_scheme(config, [argc, argv](const std::string& body) { report(body, argc, argv); });

  int code =
      run_host([] { return std::make_unique<TimedRoot>(make_vdom_root(BenchRoot)); }, std::move(config));
  std::filesystem::remove_all(web_data);
  return code;
}
