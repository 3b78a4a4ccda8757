// The archive list of 20,000 cloud archives as the reader goes down it: the
// render that draws the next page when the reader reaches row 3,000 beside
// the same at row 50 (target <= 1.5: a page costs what it costs at the top,
// however far the reader has gone), and Back (the list unmounted) from row
// 3,000 beside Back from row 50 (the same target). Each is the view's render,
// its diff and the page tree applying the changes (the test DOM), as the
// program runs them; a miss is printed with the ratios, not an error.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "src/ui/archives/archive_records.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives/archive_views/archive_list_view.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/event_data.h"

namespace {

using namespace tavik;
using archives::ArchiveSource;
using veltra::testing::TestDom;

constexpr ArchiveSource kListed = ArchiveSource::WhatsApp;
constexpr std::size_t kArchives = 20'000;
constexpr double kVisible = 850;

archive_views::ArchiveListViewProps props() {
  archive_views::ArchiveListViewProps p;
  p.source = kListed;
  return p;
}

void scroll_to(TestDom& dom, double top) {
  dom.fire(*dom.find_by_id("archive-list-scroll"), "scroll",
           veltra::ScrollData{.scroll_top = top, .scroll_height = 0, .client_height = kVisible}, false);
}

// Where the reader stands with `row` at the bottom of the window: one more
// step down draws the page after it.
double place_of(std::size_t row) { return row * archive_views::kArchiveRowHeightPx - kVisible; }

// The list open at row `row`; the reader scrolls the next page in (timed),
// then back up out of it (not timed).
void page_at(benchmark::State& state, std::size_t row) {
  TestDom dom(archive_views::ArchiveListView, props());
  const double before = place_of(row) - archive_views::kArchiveListMarginPx - 200;
  const double after = place_of(row) + 200;
  scroll_to(dom, before);
  for (auto _ : state) {
    scroll_to(dom, after);
    state.PauseTiming();
    scroll_to(dom, before);
    state.ResumeTiming();
  }
}

void BM_PageAtRow50(benchmark::State& state) { page_at(state, 50); }
void BM_PageAtRow3000(benchmark::State& state) { page_at(state, 3'000); }

// Back from the list with the reader at row `row`: the list unmounted.
void back_from(benchmark::State& state, std::size_t row) {
  for (auto _ : state) {
    state.PauseTiming();
    auto dom = std::make_unique<TestDom>(archive_views::ArchiveListView, props());
    scroll_to(*dom, place_of(row));
    state.ResumeTiming();
    dom.reset();
  }
}

void BM_BackFromRow50(benchmark::State& state) { back_from(state, 50); }
void BM_BackFromRow3000(benchmark::State& state) { back_from(state, 3'000); }

BENCHMARK(BM_PageAtRow50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageAtRow3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackFromRow50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackFromRow3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  const auto dir = tavik::bench::open_scratch_store("bench-archive-list-view");
  if (!dir) return 1;
  std::vector<archives::CloudArchiveMeta> index;
  index.reserve(kArchives);
  for (std::size_t n = 0; n < kArchives; ++n) {
    archives::CloudArchiveMeta meta;
    meta.id = fmt::format("cloud-{:05d}", n);
    meta.source = "whatsapp";
    meta.display_name = fmt::format("Archived chat number {:05d}", n);
    meta.participant_count = 2;
    meta.message_count = static_cast<std::uint32_t>(10 + n % 90);
    meta.byte_size = static_cast<std::int64_t>(4096 + n);
    meta.created_at_ms = 1709650000000 + static_cast<std::int64_t>(n) * 60000;
    index.push_back(std::move(meta));
  }
  archives::save_cloud_archive_index(kListed, index);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios to the same at row 50 (target <= 1.50 each):",
      {{"a page of the list at row 3,000 / at row 50", "BM_PageAtRow3000", "BM_PageAtRow50"},
       {"Back from row 3,000 / from row 50", "BM_BackFromRow3000", "BM_BackFromRow50"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*dir);
  return 0;
}
