// A flood of direct messages into a chat that no view shows, as the window
// on the chat list meets it: each message decoded from its frame and
// dispatched (recorded as received, merged into the chat's stored list),
// the chat list's rows built after it as a render would, and the store's
// flush round after every 90 (half a second of a flood of 180 a second). A
// round of 90 into a chat of 12,000 stored messages, over the same round
// into a chat of 100: the ratio is what the chat's size costs each message
// (target: at most 1.5). Each round starts from the chat as stored, so both
// chats keep their size. Run with --benchmark_enable_random_interleaving on
// a busy machine.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/stored_chat.h"
#include "src/models/clock.h"
#include "src/ui/call_runtime/dispatch_wire_frame.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_local/chat_local_flush.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_view/conversation/testing/snowflake_at.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "veltra/logging.h"
#include "wire/wire_frame_codec.h"

namespace {

using namespace tavik;

constexpr int kRound = 90;

std::string frame_of(const std::string& chat, std::int64_t id, int n) {
  wire::WireFrame f;
  auto* m = f.mutable_message();
  m->set_channel_id(chat);
  m->set_message_id(id);
  m->set_author_id(bench::kChatPeerId);
  m->set_author_slug("peer");
  m->set_body(fmt::format("flood {}", n));
  return wire::encode_wire_frame(f);
}

// `flush`: the round's flush is timed too.
void Round(benchmark::State& state, int stored, bool flush) {
  const std::string chat = fmt::format("app-dm:{}-{}", bench::kChatOwnId, bench::kChatPeerId);
  int n = 0;
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::seed_stored_chat(chat, stored);
    // A chat begun by username, as the rooms the service resolves are: its
    // row's title and its lines' sender come from this record.
    api::DmGenesisRecord genesis;
    genesis.set_method("username");
    genesis.set_peer_username("peer");
    genesis.set_peer_display("Peer");
    api::put_dm_genesis(chat, genesis);
    chat_local::flush_chat_local_now();
    inbound_dm_records::INBOUND_DM_MESSAGES.with_mut([](auto& list) { list.clear(); });
    const std::int64_t first = chat_view::testing::snowflake_at(models::now_unix_ms());
    std::vector<std::string> frames;
    for (int i = 0; i < kRound; ++i) frames.push_back(frame_of(chat, first + i, n++));
    state.ResumeTiming();
    for (const std::string& frame : frames) {
      call_runtime::dispatch_wire_frame(frame);
      rows += chat_list::build_chat_list_rows().size();
    }
    if (!flush) state.PauseTiming();
    chat_local::flush_chat_local_now();
    if (!flush) state.ResumeTiming();
  }
  benchmark::DoNotOptimize(rows);
}

}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  const auto store_dir = tavik::bench::open_scratch_store("bench-chat-flood");
  if (!store_dir) return 1;
  spdlog::set_level(spdlog::level::warn);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const bool flush : {false, true}) {
    for (const int stored : {100, 12'000}) {
      benchmark::RegisterBenchmark(fmt::format("{}_into_{}", flush ? "round" : "messages", stored).c_str(),
                                   Round, stored, flush)
          ->Iterations(5)
          ->Repetitions(15)
          ->ReportAggregatesOnly()
          ->Unit(benchmark::kMillisecond);
    }
  }
  tavik::bench::RatioReporter reporter(
      "90 direct messages (dispatched, the chat list built after each, one flush) into a chat of 12,000 "
      "stored messages, over the same into a chat of 100 (target at most 1.5):",
      {{"the messages", "messages_into_12000", "messages_into_100"},
       {"with the flush", "round_into_12000", "round_into_100"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*store_dir);
  return 0;
}
