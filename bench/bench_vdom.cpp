// The classic keyed-list operations through the runtime: the timed part is
// the render, the diff and the encoding of the batch. Beside each runs its
// baseline, building the same element tree and nothing else; the ratios at
// the end are what to watch.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "veltra/dom/mutation_writer.h"
#include "veltra/main_thread.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"
#include "veltra/vdom/virtual_dom.h"

namespace {

using namespace veltra::html;
using veltra::Element;

struct Row {
  std::int64_t id = 0;
  std::string label;
  bool operator==(const Row&) const = default;
};

std::mt19937 g_rng(42);
std::int64_t g_next_id = 1;

std::vector<Row> make_rows(std::size_t n) {
  static constexpr std::array<const char*, 8> kAdjectives = {"pretty", "large", "big",   "small",
                                                             "tall",   "short", "clean", "fancy"};
  static constexpr std::array<const char*, 8> kColours = {"red",  "yellow", "blue",  "green",
                                                          "pink", "brown",  "white", "black"};
  static constexpr std::array<const char*, 8> kNouns = {"table", "chair", "house", "bbq",
                                                        "desk",  "car",   "pony",  "cookie"};
  std::vector<Row> rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    rows.push_back({g_next_id++, fmt::format("{} {} {}", kAdjectives[g_rng() % 8], kColours[g_rng() % 8],
                                             kNouns[g_rng() % 8])});
  }
  return rows;
}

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

veltra::Signal<std::vector<Row>> g_rows;

Element BenchApp() {
  auto rows = veltra::use_signal(std::vector<Row>{});
  g_rows = rows;
  return table_of(rows.read());
}

// One mounted list, rendered into one writer, for the whole run.
struct Harness {
  Harness() {
    dom.rebuild(writer);
    writer.finish();
  }
  void show(std::vector<Row> rows) {
    g_rows.set(std::move(rows));
    dom.render(writer);
    benchmark::DoNotOptimize(writer.finish());
  }
  veltra::VirtualDom dom{BenchApp};
  veltra::MutationWriter writer;
};

Harness& harness() {
  static Harness h;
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

void run_vdom(benchmark::State& state, const Operation& op) {
  Harness& h = harness();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Row> before = make_rows(op.rows_before);
    h.show(before);
    std::vector<Row> after = op.apply(before);
    state.ResumeTiming();
    h.show(std::move(after));
  }
}

void run_baseline(benchmark::State& state, const Operation& op) {
  std::optional<Element> tree;
  for (auto _ : state) {
    state.PauseTiming();
    tree.reset();  // the render keeps its tree too: neither side pays for freeing it
    std::vector<Row> after = op.apply(make_rows(op.rows_before));
    state.ResumeTiming();
    tree.emplace(table_of(after));
    benchmark::DoNotOptimize(*tree);
  }
}

// Prints the table as usual, then each operation's time over its baseline's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nrender + diff + encode, over building the same tree:\n");
    for (const Operation& op : kOperations) {
      auto v = times_.find(std::string("vdom/") + op.name);
      auto b = times_.find(std::string("build/") + op.name);
      if (v == times_.end() || b == times_.end() || b->second <= 0) continue;
      std::printf("  %-28s %8.1f us  vs %8.1f us  ratio %6.2f\n", op.name, v->second, b->second,
                  v->second / b->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  veltra::init_main_thread();
  for (const Operation& op : kOperations) {
    benchmark::RegisterBenchmark((std::string("vdom/") + op.name).c_str(), run_vdom, op)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("build/") + op.name).c_str(), run_baseline, op)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
