// The classic keyed-list operations through the runtime: the timed part is
// the render, the diff and the encoding of the batch. Beside each runs its
// baseline, building the same element tree and nothing else; the ratios at
// the end are what to watch.
//
// Under callgrind (bench/count_vdom_instructions.sh) only the timed parts are
// counted, a fixed number of iterations each (BENCH_VDOM_ITERATIONS): counts
// that a loaded machine does not move.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/keyed_rows.h"
#include "bench/support/ratio_reporter.h"
#include "veltra/dom/mutation_writer.h"
#include "veltra/executor.h"
#include "veltra/main_thread.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"
#include "veltra/vdom/virtual_dom.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_TOGGLE_COUNTING() CALLGRIND_TOGGLE_COLLECT
#else
#define BENCH_TOGGLE_COUNTING() ((void)0)
#endif

namespace {

using namespace veltra::html;
using veltra::Element;

using tavik::bench::make_rows;
using tavik::bench::Row;

Element row_element(const Row& r) {
  return tr(
      {key(r.id)}, td({class_("col-md-1")}, std::to_string(r.id)),
      td({class_("col-md-4")}, a({on_click([] {})}, r.label)),
      td({class_("col-md-1")},
         a({on_click([] {})}, span({class_("glyphicon glyphicon-remove"), attr("aria-hidden", "true")}))),
      td({class_("col-md-6")}));
}

Element table_of(const std::vector<Row>& rows) {
  std::vector<Element> items;
  items.reserve(rows.size());
  for (const Row& r : rows) items.push_back(row_element(r));
  return table({class_("table table-hover table-striped test-data")}, tbody({id("tbody")}, std::move(items)));
}

// The same list with each row a component of its own, as bench_host and the
// screens write lists: a render of the list skips the rows whose props are equal.
Element RowComponent(const Row& r) { return row_element(r); }

Element table_of_components(const std::vector<Row>& rows) {
  std::vector<Element> items;
  items.reserve(rows.size());
  for (const Row& r : rows) items.push_back(veltra::component(RowComponent, r, r.id));
  return table({class_("table table-hover table-striped test-data")}, tbody({id("tbody")}, std::move(items)));
}

veltra::Signal<std::vector<Row>> g_rows;
veltra::Signal<std::vector<Row>> g_component_rows;

Element BenchApp() {
  auto rows = veltra::use_signal(std::vector<Row>{});
  g_rows = rows;
  return table_of(rows.read());
}

Element BenchAppOfComponents() {
  auto rows = veltra::use_signal(std::vector<Row>{});
  g_component_rows = rows;
  return table_of_components(rows.read());
}

// One mounted list, rendered into one writer, for the whole run.
struct Harness {
  Harness(Element (*app)(), veltra::Signal<std::vector<Row>>& rows) : rows(rows), dom(app) {
    dom.rebuild(writer);
    writer.finish();
  }
  void show(std::vector<Row> next) {
    rows.set(std::move(next));
    dom.render(writer);
    benchmark::DoNotOptimize(writer.finish());
  }
  veltra::Signal<std::vector<Row>>& rows;
  veltra::VirtualDom dom;
  veltra::MutationWriter writer;
};

Harness& harness() {
  static Harness h(BenchApp, g_rows);
  return h;
}

Harness& component_harness() {
  static Harness h(BenchAppOfComponents, g_component_rows);
  return h;
}

// Each operation: the rows before it, and how it changes them.
struct Operation {
  const char* name;
  std::size_t rows_before;
  std::vector<Row> (*apply)(std::vector<Row>);
};

const Operation kOperations[] = {
    {"create 1,000 rows", 0, [](std::vector<Row>) { return make_rows(1000); }},
    {"replace all 1,000 rows", 1000, [](std::vector<Row>) { return make_rows(1000); }},
    {"update every 10th row", 1000,
     [](std::vector<Row> rows) {
       for (std::size_t i = 0; i < rows.size(); i += 10) rows[i].label += " !!!";
       return rows;
     }},
    {"swap two rows", 1000,
     [](std::vector<Row> rows) {
       std::swap(rows[1], rows[998]);
       return rows;
     }},
    {"remove one row", 1000,
     [](std::vector<Row> rows) {
       rows.erase(rows.begin() + 500);
       return rows;
     }},
    {"append 1,000 to 1,000 rows", 1000,
     [](std::vector<Row> rows) {
       auto more = make_rows(1000);
       rows.insert(rows.end(), more.begin(), more.end());
       return rows;
     }},
    {"clear 1,000 rows", 1000, [](std::vector<Row>) { return std::vector<Row>{}; }},
    {"create 10,000 rows", 0, [](std::vector<Row>) { return make_rows(10000); }},
};

void run_on(Harness& h, benchmark::State& state, const Operation& op) {
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Row> before = make_rows(op.rows_before);
    h.show(before);
    // The loop's turn after a render, where the trees it replaced are freed
    // (in the host, after the batch has gone): neither side pays for freeing.
    veltra::detail::run_queued_work();
    std::vector<Row> after = op.apply(before);
    state.ResumeTiming();
    BENCH_TOGGLE_COUNTING();
    h.show(std::move(after));
    BENCH_TOGGLE_COUNTING();
  }
}

void run_vdom(benchmark::State& state, const Operation& op) { run_on(harness(), state, op); }

void run_components(benchmark::State& state, const Operation& op) { run_on(component_harness(), state, op); }

void run_baseline(benchmark::State& state, const Operation& op) {
  std::optional<Element> tree;
  for (auto _ : state) {
    state.PauseTiming();
    tree.reset();  // the render keeps its tree too: neither side pays for freeing it
    std::vector<Row> after = op.apply(make_rows(op.rows_before));
    state.ResumeTiming();
    BENCH_TOGGLE_COUNTING();
    tree.emplace(table_of(after));
    BENCH_TOGGLE_COUNTING();
    benchmark::DoNotOptimize(*tree);
  }
}

}  // namespace

int main(int argc, char** argv) {
  veltra::init_main_thread();
  const char* fixed = std::getenv("BENCH_VDOM_ITERATIONS");
  const long iterations = fixed != nullptr ? std::strtol(fixed, nullptr, 10) : 0;
  for (const Operation& op : kOperations) {
    for (auto [side, run] : {std::pair{"vdom/", &run_vdom}, std::pair{"build/", &run_baseline},
                             std::pair{"components/", &run_components}}) {
      auto* b = benchmark::RegisterBenchmark((std::string(side) + op.name).c_str(), run, op)
                    ->Unit(benchmark::kMicrosecond);
      if (iterations > 0) b->Iterations(iterations);
    }
  }
  benchmark::Initialize(&argc, argv);
  std::vector<tavik::bench::RatioPair> pairs;
  for (const Operation& op : kOperations)
    pairs.push_back({op.name, std::string("vdom/") + op.name, std::string("build/") + op.name});
  for (const Operation& op : kOperations)
    pairs.push_back({std::string("rows as components: ") + op.name, std::string("components/") + op.name,
                     std::string("build/") + op.name});
  tavik::bench::RatioReporter reporter("render + diff + encode, over building the same tree:", pairs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
