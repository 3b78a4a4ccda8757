// The open chat's inbound message natively: ChatView mounted headlessly
// (TestDom) on a direct chat of 5,000 stored messages, one live message
// pushed per iteration, until the tree is idle again (the merge, the effects,
// the render, the diff and the batch applied to the in-memory DOM). The
// baseline is the same on a chat with no stored message: the ratio is what
// the 5,000 stored ones cost. "cold": the caches are emptied before each
// message, as the web process's work between two events empties them in the
// program. Run with --benchmark_enable_random_interleaving on a busy machine.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/call_runtime/live_messages.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/chat_local_flush.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/local_store/account_session_store.h"
#include "veltra/testing/test_dom.h"

namespace {

using namespace tavik;

constexpr const char* kOwn = "tavikaccountid1";
constexpr const char* kPeer = "tavikaccountid7";
constexpr std::int64_t kSnowflakeEpochMs = 1'704'067'200'000;

std::int64_t snowflake_at(std::int64_t unix_ms) { return (unix_ms - kSnowflakeEpochMs) << 22; }

void seed(const std::string& chat, int count) {
  models::AccountSession session;
  session.set_tavikaccountid(kOwn);
  app_client_store::set_value(session);
  const std::int64_t newest_ms = models::now_unix_ms() - 3'600'000;
  std::vector<wire::ChatMessage> list;
  for (int i = 0; i < count; ++i) {
    const std::int64_t at_ms = newest_ms - std::int64_t{count - 1 - i} * 60'000;
    wire::ChatMessage m;
    m.set_id(static_cast<std::uint32_t>(i + 1));
    m.set_text(fmt::format("message {}: see you at the station at {}:30", i, i % 24));
    m.set_sent_at_ts(at_ms / 1000);
    m.set_delivered_at_ts(at_ms / 1000);
    m.set_server_message_id(snowflake_at(at_ms));
    m.set_is_delivered(true);
    m.set_is_outgoing(i % 2 == 0);
    if (!m.is_outgoing()) m.set_sender_id(kPeer);
    list.push_back(std::move(m));
  }
  chat_local::save_chat_messages_local(chat, std::move(list));
  chat_local::flush_chat_local_now();
}

// Two first messages, as the web-view bench warms up: the first ones copy
// the list the chat's cache shares.
template <typename Push>
[[gnu::noinline]] void warm_up(Push& push) {
  push();
  push();
}

void Inbound(benchmark::State& state, int stored, bool cold) {
  const std::string chat = fmt::format("app-dm:{}-{}", kOwn, stored > 0 ? kPeer : "tavikaccountid8");
  seed(chat, stored);
  chat_view::ChatViewProps props;
  props.chat_id = chat;
  props.title = "Dee";
  // TestDom's clock is virtual: new messages take times after the stored ones.
  const std::int64_t base_ms = models::now_unix_ms();
  veltra::testing::TestDom dom(chat_view::ChatView, props);
  int n = 0;
  const auto push = [&] {
    const int k = ++n;
    call_runtime::push_live_message(chat, [k, base_ms](wire::ChatMessage& m) {
      m.set_server_message_id(snowflake_at(base_ms) + k);
      m.set_sender_id(kPeer);
      m.set_text(fmt::format("inbound ping {}", k));
    });
    dom.settle();
  };
  warm_up(push);
  std::vector<char> evict(cold ? 64 << 20 : 0);
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      for (std::size_t i = 0; i < evict.size(); i += 64) evict[i] = static_cast<char>(evict[i] + 1);
      state.ResumeTiming();
    }
    push();
  }
}
}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  const auto store_dir = tavik::bench::open_scratch_store("bench-chat-view-native");
  if (!store_dir) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // As in the web-view bench: 30 messages into a freshly opened chat.
  for (const char* name : {"stored_5000", "stored_0", "stored_5000_cold", "stored_0_cold"}) {
    const std::string_view n(name);
    benchmark::RegisterBenchmark(name, Inbound, n.starts_with("stored_5000") ? 5'000 : 0,
                                 n.ends_with("_cold"))
        ->Iterations(30)
        ->Repetitions(40)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMicrosecond);
  }
  tavik::bench::RatioReporter reporter(
      "one inbound message into a chat of 5,000 stored messages, over the same into an empty chat:",
      {{"warm caches", "stored_5000", "stored_0"}, {"cold caches", "stored_5000_cold", "stored_0_cold"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*store_dir);
  return 0;
}
