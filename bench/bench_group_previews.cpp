// A Ready frame's 1,000 group preview snapshots merged into an empty
// GROUP_PREVIEW_STATE (each converted, merged, its message noted among the
// channel's recent rows, and the map saved once), beside decoding that frame.

#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <filesystem>
#include <string>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "client_store/deferred_writes.h"
#include "src/ui/chat_messages_api/recent_messages/channel_recent_messages.h"
#include "src/ui/group_previews/group_preview_state.h"
#include "src/ui/state/group_events/group_previews.h"
#include "wire/proto/wire_frame.pb.h"

namespace {

using namespace tavik;

constexpr int kSnapshots = 1'000;

std::string g_frame;  // the encoded Ready frame

// Gives each snapshot its own group and channel, so the merge adds 1,000 entries and none replaces
// another. For n = 255 the group is 000000ff-0000-4000-8000-0000000000ff, and its channel differs
// in the 9000 part.
void seed() {
  wire::WireFrame frame;
  auto* ready = frame.mutable_ready();
  for (int n = 0; n < kSnapshots; ++n) {
    auto* s = ready->add_group_preview_snapshots();
    s->set_group_id(fmt::format("{:08x}-0000-4000-8000-{:012x}", n, n));
    // Epochs run from 1 to 5 and the revisions below from 1 to 7, so neither is ever zero.
    s->set_authorization_epoch(1 + n % 5);
    s->set_channel_id(fmt::format("{:08x}-0000-4000-9000-{:012x}", n, n));
    s->set_message_id(1'000'000 + n);
    s->set_author_id(fmt::format("tavikaccountid{}", 9000 + n % 50));
    s->set_body(fmt::format("The orchard meets on Saturday at ten; bring gloves ({})", n));
    s->set_msg_kind("text");
    s->set_ts(1'767'225'600'000 + n * 1000);
    s->set_channel_revision(1 + n % 7);
  }
  frame.SerializeToString(&g_frame);
}

// A new frame on each pass, so allocating and freeing its messages is counted as well as the
// parsing.
void BM_DecodeReady(benchmark::State& state) {
  for (auto _ : state) {
    wire::WireFrame frame;
    frame.ParseFromString(g_frame);
    benchmark::DoNotOptimize(frame);
  }
}

void BM_MergeReadySnapshots(benchmark::State& state) {
  wire::WireFrame frame;
  // Parsed once, before the loop, so the merge is timed without the decoding it is compared to.
  frame.ParseFromString(g_frame);
  for (auto _ : state) {
    // Both states are emptied off the clock. Without this, the second pass would meet the entries
    // of the first and measure a different merge.
    state.PauseTiming();
    group_previews::GROUP_PREVIEW_STATE.set({});
    api::CHANNEL_RECENT_MESSAGES.set({});
    state.ResumeTiming();
    group_events::merge_group_preview_snapshots(frame.ready().group_preview_snapshots());
    // Runs the save the merge put off, inside the timed part, so that its cost is counted.
    app_client_store::run_deferred_writes();
  }
  // Read after the last pass: 1,000 when the whole frame was merged.
  state.counters["entries"] =
      static_cast<double>(group_previews::GROUP_PREVIEW_STATE.peek().entries().size());
}

BENCHMARK(BM_DecodeReady)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeReadySnapshots)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const auto dir = tavik::bench::open_scratch_store("bench-group-previews");
  if (!dir) return 1;
  tavik::bench::keep_freed_heap_pages();
  // An empty string parses as a valid empty frame, so without the seed both benchmarks would run
  // and measure nothing.
  seed();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (1.00 = as fast as the baseline; target <= 1.50):",
      {{"BM_MergeReadySnapshots", "BM_MergeReadySnapshots", "BM_DecodeReady"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*dir);
  return 0;
}
