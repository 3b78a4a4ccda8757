// A server listing of direct chats (a Ready frame's, or GET
// /v1/me/dm-channels) merged into the received DM channels, as a first
// sign-in meets it (every chat new: each stored, the newest queued for their
// follow-ups) and as every later start does (every chat known already).
// Measured: the merge of 100,000 chats. Baseline: the same merge of 20,000
// (the listing that once started a request storm), so a merge linear in the
// listing reads 5 and a quadratic one 25; the baseline's own time is the
// main thread's cost of a 20,000-chat Ready.

#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "client_store/testing/fresh_account.h"
#include "src/ui/dm_channels_api/merge_received_dm_channels.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"

namespace {

using namespace tavik;

constexpr const char* kOwn = "tavikaccountid1";
// {"tavikaccountid":"tavikaccountid1"} as a JWT-shaped token.
constexpr const char* kToken = "h.eyJ0YXZpa2FjY291bnRpZCI6InRhdmlrYWNjb3VudGlkMSJ9.s";

std::vector<dm_channels_api::DmChannelSummary> listing(std::size_t chats) {
  std::vector<dm_channels_api::DmChannelSummary> list;
  list.reserve(chats);
  for (std::size_t n = 0; n < chats; ++n) {
    const std::string peer = fmt::format("tavikaccountid{}", 100'000 + n);
    list.push_back({.channel_id = fmt::format("app-dm:{}-{}", kOwn, peer),
                    .peer_tavikaccountid = peer,
                    .peer_username = fmt::format("peer{}", n),
                    .peer_display_name = {},
                    .discovery_method = "username",
                    .last_message = fmt::format("hello {}", n),
                    .last_message_id = static_cast<std::int64_t>(1'000 + n),
                    .created_at = std::nullopt});
  }
  return list;
}

void start_signed_in() {
  app_client_store::testing::start_fresh_account();
  local_store::testing::sign_in_as(kOwn, kToken);
}

constexpr std::size_t kSmall = 20'000;
constexpr std::size_t kLarge = 100'000;

// Every chat new: the first sign-in's merge.
void merge_new(benchmark::State& state, std::size_t chats) {
  const auto list = listing(chats);
  for (auto _ : state) {
    state.PauseTiming();
    start_signed_in();
    auto copy = list;
    state.ResumeTiming();
    dm_channels_api::merge_received_dm_channels(std::move(copy));
  }
  if (inbound_dm_records::RECEIVED_DM_CHANNELS.peek().size() != list.size())
    state.SkipWithError("the listing was not merged whole");
}

// Every chat known: the merge of every later start's Ready.
void merge_known(benchmark::State& state, std::size_t chats) {
  const auto list = listing(chats);
  start_signed_in();
  dm_channels_api::merge_received_dm_channels(list);
  for (auto _ : state) {
    state.PauseTiming();
    auto copy = list;
    state.ResumeTiming();
    dm_channels_api::merge_received_dm_channels(std::move(copy));
  }
}

void BM_MergeNewSmall(benchmark::State& state) { merge_new(state, kSmall); }
void BM_MergeNewLarge(benchmark::State& state) { merge_new(state, kLarge); }
void BM_MergeKnownSmall(benchmark::State& state) { merge_known(state, kSmall); }
void BM_MergeKnownLarge(benchmark::State& state) { merge_known(state, kLarge); }

BENCHMARK(BM_MergeNewSmall)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MergeNewLarge)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MergeKnownSmall)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MergeKnownLarge)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  const auto dir = tavik::bench::open_scratch_store("bench-dm-bootstrap");
  if (!dir) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios of 100,000 chats to 20,000 in the same run (5 = linear in the listing):",
      {{"a listing of new chats merged", "BM_MergeNewLarge", "BM_MergeNewSmall"},
       {"a listing of known chats merged", "BM_MergeKnownLarge", "BM_MergeKnownSmall"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*dir);
  return 0;
}
