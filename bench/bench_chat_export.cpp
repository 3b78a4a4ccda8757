// The chat export over 10,000 messages: render_export_document beside one
// escape pass over the same texts into a string made ahead at the size the
// render starts with (the floor; target <= 2.5x), its peak
// resident size against the document's size (target <= 3x; a miss is
// printed, not an error), and the 100-page collection loop with and without
// the store writes it makes after every page.

#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "src/ui/chat_export/document/export_document.h"
#include "src/ui/chat_export/export_task/export_collection.h"
#include "src/ui/chat_export/export_task/export_task.h"

namespace {

using namespace tavik;

constexpr int kMessages = 10'000;
constexpr int kPages = 100;
constexpr std::int64_t kFirstSentAt = 1'767'225'600;  // 2026-01-01

std::vector<wire::ChatMessage> messages() {
  std::vector<wire::ChatMessage> all;
  all.reserve(kMessages);
  for (int i = 0; i < kMessages; ++i) {
    wire::ChatMessage m;
    m.set_id(static_cast<std::uint32_t>(i));
    m.set_sent_at_ts(kFirstSentAt + std::int64_t{i} * 600);
    m.set_time("12:34");
    m.set_is_outgoing(i % 3 == 0);
    m.set_sender_name("Casey");
    if (i % 50 == 0) {
      m.set_text(fmt::format("[file:https://media.example/v1/media/blob/{}.jpg|image/jpeg|photo {}.jpg|]look",
                             i, i));
    } else {
      m.set_text(fmt::format(
          "Message {} says \"hi\" & <waves>\nsee you at 5 o'clock, with a longer line of text", i));
    }
    if (i % 7 == 0) {
      auto* r = m.add_reactions();
      r->set_emoji("\U0001F602");
      r->add_tavikaccountid("a");
      r->add_tavikaccountid("b");
    }
    all.push_back(std::move(m));
  }
  return all;
}

const std::vector<wire::ChatMessage>& shared_messages() {
  static const std::vector<wire::ChatMessage> all = messages();
  return all;
}

// The floor: every text escaped once, one after another, into one string
// made ahead at the size the render starts its document with, more than the
// escaped texts take (as the render makes its room ahead), so the floor
// grows nothing.
void BM_EscapeFloor(benchmark::State& state) {
  const auto& all = shared_messages();
  std::size_t longest = 0;
  for (const auto& m : all) longest = std::max(longest, m.text().size());
  const std::size_t room = 4096 + all.size() * 256 + 8 * longest;
  std::size_t escaped = 0;
  bool grew = false;
  for (auto _ : state) {
    std::string out;
    out.reserve(room);
    const std::size_t made = out.capacity();
    for (const auto& m : all) chat_export::append_html_escaped(out, m.text());
    escaped = out.size();
    grew = grew || out.capacity() != made;
    benchmark::DoNotOptimize(out);
  }
  if (grew) state.SkipWithError("the floor's string grew: make its room larger");
  state.counters["bytes"] = static_cast<double>(escaped);
}

void BM_RenderExportDocument(benchmark::State& state) {
  const auto& all = shared_messages();
  std::size_t size = 0;
  for (auto _ : state) {
    std::string doc = chat_export::render_export_document("Casey", all);
    size = doc.size();
    benchmark::DoNotOptimize(doc);
  }
  state.counters["bytes"] = static_cast<double>(size);
}

std::vector<std::vector<wire::MessageRow>> pages() {
  std::vector<std::vector<wire::MessageRow>> all(kPages);
  std::int64_t id = (std::int64_t{400} * 86'400'000) << 22;
  for (auto& page : all) {
    for (int i = 0; i < 100; ++i) {
      wire::MessageRow row;
      row.set_message_id(id);
      row.set_author_id(i % 3 == 0 ? "tavikaccountid7" : "tavikaccountid9");
      row.set_body(fmt::format("Message {} with a line of text", id));
      id -= std::int64_t{60'000} << 22;
      page.push_back(std::move(row));
    }
  }
  return all;
}

void page_loop(benchmark::State& state, bool with_writes) {
  const auto all = pages();
  for (auto _ : state) {
    chat_export::ExportCollection collection;
    chat_export::ExportProgress progress;
    for (const auto& page : all) {
      chat_export::collect_rows(collection, page, INT64_MAX, "tavikaccountid7");
      progress.set_cursor(page.back().message_id());
      if (with_writes) chat_export::save_export_collection("bench-chat", progress, collection);
    }
    benchmark::DoNotOptimize(collection);
  }
}
void BM_PageLoopWithoutWrites(benchmark::State& state) { page_loop(state, false); }
void BM_PageLoopWithStoreWrites(benchmark::State& state) { page_loop(state, true); }

BENCHMARK(BM_EscapeFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderExportDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageLoopWithoutWrites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageLoopWithStoreWrites)->Unit(benchmark::kMillisecond);

// The peak resident size while one document is rendered, above what the
// process held before, against the document's size.
void report_peak_memory() {
  const auto& all = shared_messages();
  std::ofstream("/proc/self/clear_refs") << "5";
  const auto before = tavik::bench::status_kib("VmRSS:");
  std::size_t size = 0;
  {
    const std::string doc = chat_export::render_export_document("Casey", all);
    size = doc.size();
  }
  const auto peak = tavik::bench::status_kib("VmHWM:");
  if (!before || !peak) {
    fmt::print("peak memory: /proc/self/status unreadable\n");
    return;
  }
  const double grown = static_cast<double>(*peak - *before) * 1024;
  const double ratio = grown / static_cast<double>(size);
  fmt::print(
      "peak memory while rendering: {:.1f} MiB above {:.1f} MiB for a {:.1f} MiB document: {:.2f}x "
      "(target <= 3.00){}\n",
      grown / 1048576, static_cast<double>(*before) / 1024, static_cast<double>(size) / 1048576, ratio,
      ratio <= 3.0 ? "" : "  MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  const auto dir = tavik::bench::open_scratch_store("bench-chat-export");
  if (!dir) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  report_peak_memory();
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (render: target <= 2.50; the page loop's writes: reported):",
      {{"render_export_document / escape floor", "BM_RenderExportDocument", "BM_EscapeFloor"},
       {"page loop with store writes / without", "BM_PageLoopWithStoreWrites", "BM_PageLoopWithoutWrites"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*dir);
  return 0;
}
