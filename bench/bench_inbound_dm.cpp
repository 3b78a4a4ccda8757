// Recording one received direct message into a full list of 2,000 (the
// duplicate scan, the trim of the oldest and the save of the whole list),
// beside encoding that list alone.

#include <benchmark/benchmark.h>

#include <fmt/core.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "client_store/init.h"
#include "src/ui/state/dm_inbound/record_inbound_dm_message.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "veltra/main_thread.h"

namespace {

using namespace tavik;

// Times a plain serialization against calls that go through the live INBOUND_DM_MESSAGES state.
// main opens the scratch store first, then seed fills the state up to kMaxInboundDmMessages and
// saves it; both benchmarks rely on that order. The baseline is registered ahead of the recording
// benchmark and encodes its own copy of the list, so what is recorded later does not change what
// it measures. main pairs the two by name for the ratio.
constexpr int kChats = 150;
constexpr std::int64_t kFirstId = 1'000'000;

std::string dm_chat(int n) { return fmt::format("app-dm:tavikaccountid1-tavikaccountid{}", 1000 + n); }

void seed() {
  inbound_dm_records::INBOUND_DM_MESSAGES.with_mut([](inbound_dm_records::InboundDmMessages& list) {
    for (int i = 0; i < static_cast<int>(inbound_dm_records::kMaxInboundDmMessages); ++i) {
      auto& m = list.emplace_back();
      // Chats are dealt out in turn, so neighbours in the list belong to different chats: message
      // 150 is back in chat 0, with id 1,000,150 and a time 150 seconds after the first.
      m.set_chat_id(dm_chat(i % kChats));
      m.set_sender_handle(fmt::format("@peer{}", i % kChats));
      m.set_sender_username(fmt::format("peer{}", i % kChats));
      m.set_discovery_method("username");
      m.set_body(fmt::format("received message number {}", i));
      m.set_msg_id(kFirstId + i);
      m.set_received_ts(1'767'225'600 + i);
    }
  });
  inbound_dm_records::save_inbound_dm_messages(inbound_dm_records::INBOUND_DM_MESSAGES.peek());
}

void BM_EncodeBaseline(benchmark::State& state) {
  inbound_dm_records::InboundDmMessagesList list;
  // Copied before the loop, so only the serialization and the allocation of a fresh string are
  // timed.
  for (const auto& m : inbound_dm_records::INBOUND_DM_MESSAGES.peek()) *list.add_entries() = m;
  for (auto _ : state) {
    std::string bytes;
    list.SerializeToString(&bytes);
    benchmark::DoNotOptimize(bytes);
  }
}

void BM_RecordInboundDm(benchmark::State& state) {
  std::int64_t id = kFirstId + 10'000'000;
  int n = 0;
  for (auto _ : state) {
    // Walks chats 0 to 149 and wraps, so two messages in a row never share a chat.
    const int chat = n++ % kChats;
    dm_inbound::record_inbound_dm_message(dm_chat(chat), fmt::format("@peer{}", chat),
                                          fmt::format("peer{}", chat), "username",
                                          "a new message that just arrived", ++id);
  }
  // Read after the loop, this shows in the output whether recording held the list at its cap.
  state.counters["entries"] = static_cast<double>(inbound_dm_records::INBOUND_DM_MESSAGES.peek().size());
}

BENCHMARK(BM_EncodeBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordInboundDm)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const auto dir = tavik::bench::open_scratch_store("bench-inbound-dm");
  if (!dir) return 1;
  seed();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (1.00 = as fast as the baseline; target <= 1.50):",
      {{"BM_RecordInboundDm", "BM_RecordInboundDm", "BM_EncodeBaseline"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*dir);
  return 0;
}
