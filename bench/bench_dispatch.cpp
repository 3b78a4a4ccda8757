// The realtime dispatcher on a burst of 1,000 frames of the everyday mix
// (group messages, typing, reactions, read marks, pins) on a seeded store,
// decoded and dispatched, beside decoding the same frames alone. Direct
// messages record into the inbound list of up to 2,000 records, so they are
// a second case, at 0, 1,000 and 2,000 stored records, without a target.
// BM_Paired times the two bursts in turn, so that a neighbour's load falls
// on both alike.

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "client_store/init.h"
#include "client_store/typed_access.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/call_runtime/dispatch_wire_frame.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"
#include "wire/wire_frame_codec.h"

namespace {

using namespace tavik;

constexpr int kGroupChannels = 20;
constexpr std::int64_t kFirstId = std::int64_t{1} << 40;

std::string channel(int n) { return fmt::format("grp-{}:general", n % kGroupChannels); }
std::string dm(int n) { return fmt::format("app-dm:tavikaccountid1-tavikaccountid{}", 100 + n % 150); }
std::string peer(int n) { return fmt::format("tavikaccountid{}", 100 + n % 150); }

std::string encoded(const wire::WireFrame& frame) { return wire::encode_wire_frame(frame); }

// 40 % group messages, 25 % typing, 20 % reactions, 10 % read marks, 5 % pins;
// `only` (0 to 19, a slot of that cycle) makes every frame of one kind.
std::vector<std::string> everyday_burst(int only = -1) {
  std::vector<std::string> frames;
  for (int i = 0; i < 1'000; ++i) {
    wire::WireFrame f;
    const int kind = only >= 0 ? only : i % 20;
    if (kind < 8) {
      auto* m = f.mutable_message();
      m->set_channel_id(channel(i));
      m->set_message_id(kFirstId + i);
      m->set_author_id(peer(i));
      m->set_author_slug(fmt::format("peer{}", i % 150));
      m->set_body(fmt::format("an everyday group message, number {}", i));
    } else if (kind < 13) {
      auto* t = f.mutable_typing();
      t->set_channel_id(channel(i));
      t->set_from(peer(i));
      t->set_is_typing(i % 2 == 0);
    } else if (kind < 17) {
      auto* r = f.mutable_reaction_changed();
      r->set_channel_id(channel(i));
      r->set_message_snowflake(kFirstId + i - 1);
      r->set_emoji("👍");
      r->set_tavikaccountid(peer(i));
      r->set_action(i % 3 == 0 ? "removed" : "added");
    } else if (kind < 19) {
      auto* h = f.mutable_dm_read_highwater();
      h->set_channel_id(dm(i));
      h->set_through_message_id(kFirstId + i);
      h->set_reader_tavikaccountid(peer(i));
    } else {
      auto* p = f.mutable_pin_update();
      p->set_channel_id(channel(i));
      p->set_msg_id(kFirstId + i - 3);
      p->set_pinned(i % 2 == 0);
    }
    frames.push_back(encoded(f));
  }
  return frames;
}

std::vector<std::string> dm_burst() {
  std::vector<std::string> frames;
  for (int i = 0; i < 100; ++i) {
    wire::WireFrame f;
    auto* m = f.mutable_message();
    m->set_channel_id(dm(i));
    m->set_message_id(kFirstId + 10'000 + i);
    m->set_author_id(peer(i));
    m->set_author_slug(fmt::format("peer{}", i % 150));
    m->set_body(fmt::format("a direct message, number {}", i));
    frames.push_back(encoded(f));
  }
  return frames;
}

void seed_store() {
  models::AccountSession session;  // no token: nothing here goes to the network
  session.set_tavikaccountid("tavikaccountid1");
  app_client_store::set_value(session);
  for (int c = 0; c < kGroupChannels; ++c) {
    std::vector<wire::ChatMessage> messages;
    for (int i = 0; i < 200; ++i) {
      auto& m = messages.emplace_back();
      m.set_text(fmt::format("stored message {} of channel {}", i, c));
      m.set_server_message_id(kFirstId - 1'000 + i);
    }
    chat_local::save_chat_messages_local(channel(c), std::move(messages));
  }
}

void seed_inbound(std::size_t count) {
  inbound_dm_records::INBOUND_DM_MESSAGES.with_mut([&](inbound_dm_records::InboundDmMessages& list) {
    list.clear();
    for (std::size_t i = 0; i < count; ++i) {
      auto& m = list.emplace_back();
      m.set_chat_id(dm(static_cast<int>(i)));
      m.set_sender_handle(fmt::format("@peer{}", i % 150));
      m.set_body(fmt::format("received message number {}", i));
      m.set_msg_id(static_cast<std::int64_t>(i) + 1);
      m.set_received_ts(1'767'225'600);
    }
  });
}

void BM_DecodeBaseline(benchmark::State& state) {
  const auto frames = everyday_burst();
  for (auto _ : state) {
    for (const auto& f : frames) {
      auto decoded = wire::decode_wire_frame(f);
      benchmark::DoNotOptimize(decoded);
    }
  }
}

void BM_DecodeAndDispatch(benchmark::State& state) {
  const auto frames = everyday_burst();
  for (auto _ : state) {
    for (const auto& f : frames) call_runtime::dispatch_wire_frame(f);
  }
}

// The same two, a burst of each in turn (the order swapped every time), so
// that load from the machine's other work falls on both alike: the medians
// of the bursts' times and their ratio, as counters.
void BM_Paired(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto frames = everyday_burst();
  const auto decode = [&] {
    for (const auto& f : frames) {
      auto decoded = wire::decode_wire_frame(f);
      benchmark::DoNotOptimize(decoded);
    }
  };
  const auto dispatch = [&] {
    for (const auto& f : frames) call_runtime::dispatch_wire_frame(f);
  };
  const auto timed = [](const auto& burst) {
    const auto start = Clock::now();
    burst();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  };
  std::vector<double> decode_us;
  std::vector<double> dispatch_us;
  bool decode_first = true;
  for (auto _ : state) {
    if (decode_first) decode_us.push_back(timed(decode));
    dispatch_us.push_back(timed(dispatch));
    if (!decode_first) decode_us.push_back(timed(decode));
    decode_first = !decode_first;
  }
  const auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double decode_median = median(decode_us);
  const double dispatch_median = median(dispatch_us);
  state.counters["decode_us"] = decode_median;
  state.counters["dispatch_us"] = dispatch_median;
  state.counters["ratio"] = dispatch_median / decode_median;
}

// Where the time of the mix goes: 1,000 frames of one kind.
void BM_OneKind(benchmark::State& state) {
  const auto frames = everyday_burst(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const auto& f : frames) call_runtime::dispatch_wire_frame(f);
  }
}

void BM_DirectMessages(benchmark::State& state) {
  const auto frames = dm_burst();
  for (auto _ : state) {
    state.PauseTiming();
    seed_inbound(static_cast<std::size_t>(state.range(0)));
    state.ResumeTiming();
    for (const auto& f : frames) call_runtime::dispatch_wire_frame(f);
  }
}

BENCHMARK(BM_DecodeBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAndDispatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paired)->Unit(benchmark::kMicrosecond);
// 0 messages, 8 typing, 13 reactions, 17 read marks, 19 pins.
BENCHMARK(BM_OneKind)->Arg(0)->Arg(8)->Arg(13)->Arg(17)->Arg(19)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectMessages)->Arg(0)->Arg(1'000)->Arg(2'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto dir = tavik::bench::open_scratch_store("bench-dispatch");
  if (!dir) return 1;
  spdlog::set_level(spdlog::level::warn);
  seed_store();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratio to decoding the same 1,000 frames in this run (1.00 = as fast; target at most 1.5):",
      {{"1,000 everyday frames", "BM_DecodeAndDispatch", "BM_DecodeBaseline"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*dir);
  return 0;
}
