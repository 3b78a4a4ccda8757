// A search keystroke in the info panel with "all channels" on: 3 channels of
// 5,000 messages each, the set built, sorted into the matching, media, link
// and file lists (what the tabs count and the Messages tab lists), beside one
// pass that only counts the four over the same vectors.

#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <string>
#include <vector>

#include "bench/support/ratio_reporter.h"
#include "src/ui/body_markers/audit_line.h"
#include "src/ui/body_markers/media_category.h"
#include "src/ui/chat_view/info_panel/info_panel.h"

namespace {

using namespace tavik;

// Three lists of 5,000 make 15,000 messages for one pass of either benchmark.
constexpr int kChannels = 3;
constexpr int kPerChannel = 5'000;

std::vector<chat_local::SharedMessages> g_lists;
// Normalised once, outside any timed loop, and shared by both benchmarks, so neither pays for it.
const std::string g_query = chat_view::info_panel::normalise_panel_query("  Tomato ");

// A cycle of ten bodies: an image, a link, a PDF, an audit line and six plain texts. The link and
// the plain texts hold the word, in either case, so 7 of 10 do: 10,500 of the 15,000.
std::string body(int n) {
  switch (n % 10) {
    case 0:
      return fmt::format("[file:https://m.example/p{}.jpg|image/jpeg|p{}.jpg|1]", n, n);
    case 1:
      return fmt::format("see https://example.com/{} for the tomato plan", n);
    case 2:
      return fmt::format("[file:https://m.example/d{}.pdf|application/pdf|d{}.pdf|1]", n, n);
    case 3:
      return "[chat-audit] a member was muted";
    default:
      return fmt::format("message {} about the garden, the basil and the Tomato beds", n);
  }
}

void seed() {
  for (int c = 0; c < kChannels; ++c) {
    std::vector<wire::ChatMessage> list;
    for (int n = 0; n < kPerChannel; ++n) {
      wire::ChatMessage m;
      m.set_id(static_cast<std::uint32_t>(n + 1));
      // Adding c shifts the cycle, so channel 0 opens with an image and channel 1 with a link. Ids
      // start again at 1 in each channel, so an id alone does not name a message across the lists.
      m.set_text(body(n + c));
      list.push_back(std::move(m));
    }
    g_lists.emplace_back(std::move(list));
  }
}

// The least work that gives the four numbers: no set, no lists, no sorting.
void BM_CountsOnePass(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t counts[4] = {};
    for (const auto& list : g_lists) {
      for (const wire::ChatMessage& m : list) {
        // An audit line is never a match, even if it holds the query.
        if (!body_markers::starts_with_chat_audit(m.text()) &&
            chat_view::info_panel::body_matches_search(m.text(), g_query))
          ++counts[0];
        // Outside the search condition: the query narrows the first counter alone, and a link
        // holding the word adds to both counts[0] and counts[2].
        switch (body_markers::message_media_category(m.text())) {
          case body_markers::MessageMediaCategory::Image:
          case body_markers::MessageMediaCategory::Video:
            ++counts[1];
            break;
          case body_markers::MessageMediaCategory::Link:
            ++counts[2];
            break;
          case body_markers::MessageMediaCategory::File:
          // Voice notes are counted with the files.
          case body_markers::MessageMediaCategory::VoiceNote:
            ++counts[3];
            break;
          default:
            break;
        }
      }
    }
    benchmark::DoNotOptimize(counts);
  }
}

void BM_PanelKeystroke(benchmark::State& state) {
  for (auto _ : state) {
    // Built inside the loop, since the set is part of what a keystroke costs here.
    const chat_view::info_panel::PanelMessageSet set = chat_view::info_panel::panel_set_of(g_lists);
    const chat_view::info_panel::PanelLists lists = chat_view::info_panel::panel_lists(set, g_query);
    benchmark::DoNotOptimize(lists.matching.data());
  }
}

BENCHMARK(BM_CountsOnePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must run before the benchmarks, which would otherwise pass over no lists.
  seed();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (1.00 = as fast as the baseline; target <= 1.50):",
      {{"BM_PanelKeystroke", "BM_PanelKeystroke", "BM_CountsOnePass"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
