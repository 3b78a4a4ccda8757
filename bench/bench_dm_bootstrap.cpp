// The first sign-in of a large account against the local stand-in: 1,000
// direct chats and 10,000 messages. Measured: from the DM channel list's
// fetch until every chat's first history page is stored (the merge, each
// peer's room resolved, each page fetched, merged and stored, the chat
// list's readers told), with at most kDmFollowUpsInFlight requests in flight.
// Baseline: the same exchanges alone (the list, 1,000 room resolutions and
// 1,000 page fetches, decoded and dropped), as many at once.

#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_history_api/chat_history.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_hints.h"
#include "src/ui/chat_messages_api/dm_routes/resolve_dm_room.h"
#include "src/ui/chat_messages_api/service_hosts.h"
#include "src/ui/dm_channels_api/dm_channel_list.h"
#include "src/ui/dm_channels_api/dm_follow_up_queue.h"
#include "src/ui/dm_channels_api/merge_received_dm_channels.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "testing/stand_in/harness/stand_in.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"

namespace {

using namespace tavik;

constexpr int kChats = 1'000;
constexpr int kMessages = 10'000;
constexpr const char* kOwn = "tavikaccountid1";
// {"tavikaccountid":"tavikaccountid1"} as a JWT-shaped token.
constexpr const char* kToken = "h.eyJ0YXZpa2FjY291bnRpZCI6InRhdmlrYWNjb3VudGlkMSJ9.s";

testing::StandIn* g_stand_in = nullptr;

void start_signed_in() {
  g_stand_in->reset();
  app_client_store::testing::start_fresh_account();
  local_store::testing::sign_in_as(kOwn, kToken);
}

std::vector<dm_channels_api::DmChannelSummary> fetch_list() {
  auto list = veltra::testing::run_task(dm_channels_api::fetch_dm_channel_list(), std::chrono::seconds(30));
  if (!list || list->size() != kChats) {
    fmt::print(stderr, "the DM channel list did not come\n");
    std::exit(1);
  }
  return std::move(*list);
}

// The chats of the list whose messages are stored (or waiting in front of
// the store for its next flush).
std::size_t stored_chats(const std::vector<dm_channels_api::DmChannelSummary>& list) {
  std::size_t stored = 0;
  for (const auto& summary : list)
    stored += chat_local::load_cached_chat_messages(summary.channel_id) ? 1 : 0;
  return stored;
}

void BM_SignInBootstrap(benchmark::State& state) {
  std::size_t most_in_flight = 0;
  for (auto _ : state) {
    state.PauseTiming();
    start_signed_in();
    state.ResumeTiming();
    const std::vector<dm_channels_api::DmChannelSummary> list = fetch_list();
    dm_channels_api::merge_received_dm_channels(list);
    const bool done = veltra::testing::run_until(
        [] { return dm_channels_api::dm_follow_up_progress().finished == 2 * kChats; },
        std::chrono::seconds(300));
    state.PauseTiming();
    most_in_flight = std::max(most_in_flight, dm_channels_api::dm_follow_up_progress().most_running);
    if (const std::size_t stored = stored_chats(list); !done || stored != kChats) {
      state.SkipWithError(fmt::format("{} of {} chats stored", stored, kChats).c_str());
      break;
    }
    state.ResumeTiming();
  }
  state.counters["most_in_flight"] = static_cast<double>(most_in_flight);
  state.counters["bound"] = static_cast<double>(dm_channels_api::kDmFollowUpsInFlight);
}

// The same exchanges alone, the same number at once.
void BM_ExchangesAlone(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    start_signed_in();
    state.ResumeTiming();
    const std::vector<dm_channels_api::DmChannelSummary> list = fetch_list();
    std::size_t next = 0;
    std::size_t finished = 0;
    veltra::TaskScope scope;
    std::function<void()> start_next = [&] {
      if (next >= 2 * list.size()) return;
      const std::size_t n = next++;
      scope.spawn([&, n]() -> veltra::Task<void> {
        const auto& summary = list[n % list.size()];
        if (n < list.size()) {
          co_await api::resolve_dm_room_task(api::new_dm_peer_hint(summary.peer_tavikaccountid));
        } else {
          auto page = co_await api::fetch_chat_history(summary.channel_id, 100, std::nullopt);
          benchmark::DoNotOptimize(page);
        }
        ++finished;
        start_next();
      });
    };
    for (std::size_t i = 0; i < dm_channels_api::kDmFollowUpsInFlight; ++i) start_next();
    veltra::testing::run_until([&] { return finished == 2 * list.size(); }, std::chrono::seconds(300));
  }
}

BENCHMARK(BM_ExchangesAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SignInBootstrap)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  const auto dir = tavik::bench::open_scratch_store("bench-dm-bootstrap");
  if (!dir) return 1;
  auto stand_in = std::make_unique<tavik::testing::StandIn>();
  g_stand_in = stand_in.get();
  stand_in->put_state(fmt::format("large-account/{}", kOwn), {{"chats", kChats}, {"messages", kMessages}});
  tavik::api::testing::ScopedServiceHosts hosts(stand_in->service_hosts());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (1.00 = as fast as the exchanges alone):",
      {{"sign-in of 1,000 direct chats until every first page is stored", "BM_SignInBootstrap",
        "BM_ExchangesAlone"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  veltra::end_all_tasks();
  std::filesystem::remove_all(*dir);
  return 0;
}
