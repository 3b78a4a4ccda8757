// The open chat's inbound message natively: ChatView mounted headlessly
// (TestDom) on a direct chat of 5,000 stored messages, one live message
// pushed per iteration, until the tree is idle again (the merge, the effects,
// the render, the diff and the batch applied to the in-memory DOM). The
// baseline is the same on a chat with no stored message: the ratio is what
// the 5,000 stored ones cost. "cold": the caches are emptied before each
// message, as the web process's work between two events empties them in the
// program. Run with --benchmark_enable_random_interleaving on a busy machine.
//
// Also a chat opened natively (ChatView mounted on it until idle) whose
// newest received message is one character under a million bytes of
// combining accents and a long tail, beside the same chat whose message is
// plain words of the same length (target: under 2 s, and the ratio near 1:
// the accents cost what any text of that length costs).

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/stored_chat.h"
#include "src/models/clock.h"
#include "src/ui/call_runtime/live_messages/live_messages.h"
#include "src/ui/chat_local/chat_local_flush.h"
#include "src/ui/chat_view/conversation/testing/snowflake_at.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "veltra/testing/test_dom.h"

namespace {

using namespace tavik;

constexpr const char* kOwn = bench::kChatOwnId;
constexpr const char* kPeer = bench::kChatPeerId;

void seed(const std::string& chat, int count) {
  bench::seed_stored_chat(chat, count);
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
      m.set_server_message_id(chat_view::testing::snowflake_at(base_ms) + k);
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
// One character under 500,000 combining acute accents (a million bytes),
// then a long body: a text built to freeze whatever draws it.
std::string accented_text() {
  std::string text = "Z";
  for (int i = 0; i < 500'000; ++i) text += "\u0301";
  text += "end of the accents ";
  for (int i = 0; i < 2'000; ++i) text += "word ";
  return text;
}

// Plain words of the same length.
std::string plain_text(std::size_t size) {
  std::string text;
  while (text.size() < size) text += "word ";
  text.resize(size);
  return text;
}

void OpenLongMessage(benchmark::State& state, bool accents) {
  const std::string hostile = accented_text();
  const std::string text = accents ? hostile : plain_text(hostile.size());
  const std::string chat = fmt::format("app-dm:{}-{}", kOwn, accents ? "tavikaccountid5" : "tavikaccountid6");
  // Two messages: the newest, the long one, is the peer's.
  bench::seed_stored_chat(chat, 2, text);
  chat_local::flush_chat_local_now();
  chat_view::ChatViewProps props;
  props.chat_id = chat;
  props.title = "Drew";
  std::size_t shown = 0;
  for (auto _ : state) {
    auto dom = std::make_unique<veltra::testing::TestDom>(chat_view::ChatView, props);
    dom->settle();
    state.PauseTiming();
    shown = 0;
    for (const auto id : dom->find_all_by_attribute("data-message-text", "1"))
      shown = std::max(shown, dom->text(id).size());
    dom.reset();
    state.ResumeTiming();
  }
  state.counters["message bytes"] = static_cast<double>(text.size());
  state.counters["drawn bytes"] = static_cast<double>(shown);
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
  for (const bool accents : {true, false}) {
    benchmark::RegisterBenchmark(accents ? "open_megabyte_of_accents" : "open_megabyte_plain",
                                 OpenLongMessage, accents)
        ->Iterations(3)
        ->Repetitions(5)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
  }
  tavik::bench::RatioReporter reporter(
      "one inbound message into a chat of 5,000 stored messages, over the same into an empty chat; a chat "
      "opened on a message of a million bytes of combining accents (target under 2 s) over one of plain "
      "words of the same length:",
      {{"warm caches", "stored_5000", "stored_0"},
       {"cold caches", "stored_5000_cold", "stored_0_cold"},
       {"open, a megabyte of accents", "open_megabyte_of_accents", "open_megabyte_plain"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*store_dir);
  return 0;
}
