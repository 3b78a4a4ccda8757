// One start-up eviction pass over 1,000 cached chats of 100 messages each
// (each with its seen mark) and 4,001 profile cache entries, of which the
// oldest goes, beside decoding the same records with protobuf alone.

#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/app_background/cache_eviction/prune_client_caches.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/local_store/proto/cache_records.pb.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "wire/proto/chat_messages.pb.h"

namespace {

using namespace tavik;

constexpr int kChats = 1000;
constexpr int kMessagesPerChat = 100;
constexpr int kProfiles = 4001;
// In milliseconds, the unit of the expiry field. Every chat gets this same value, so none of them
// passes its expiry while the benchmark runs.
constexpr std::int64_t kFarFuture = 4'102'444'800'000;  // 2100

// Serialized copies of what seed() stores, so the two baselines can decode the records without
// going through the store. The order of g_profiles matters: BM_EvictionPass takes its front entry
// as the oldest.
std::vector<std::pair<std::string, std::string>> g_chats;     // key, bytes
std::vector<std::pair<std::string, std::string>> g_profiles;  // key, bytes

// Fills the store and the two vectors side by side. Call it once, with the store already open: a
// second call would append every record to the vectors again and double the baselines' work.
void seed() {
  for (int c = 0; c < kChats; ++c) {
    wire::CachedChatMessages cached;
    cached.set_expires_at_ms(kFarFuture);
    for (int m = 0; m < kMessagesPerChat; ++m) {
      auto* message = cached.add_messages();
      message->set_id(static_cast<std::uint32_t>(m + 1));
      message->set_text(fmt::format("message {} of chat {}, a line of ordinary length", m, c));
      message->set_time("12:34");
      message->set_is_outgoing(m % 2 == 0);
      // Seconds here, while the profiles' cached_at_ms below counts milliseconds from the same
      // instant.
      message->set_sent_at_ts(1'767'225'600 + m);
      message->set_sender_id(fmt::format("tavikaccountid{}", c));
      message->set_sender_name(fmt::format("Peer {}", c));
      message->set_server_message_id(1'000'000 + m);
    }
    const std::string chat_id = fmt::format("g{}:c1", c);
    g_chats.emplace_back(local_store::chat_messages_key(chat_id), cached.SerializeAsString());
    app_client_store::set_value(local_store::chat_messages_key(chat_id), cached);
    // The seen marks go only into the store, not into g_chats, so neither baseline decodes them
    // and whatever the pass spends on them shows up in its ratio.
    store::Int64ListValue seen;
    seen.add_values(1);
    app_client_store::detail::put_bytes(local_store::seen_key(chat_id), seen.SerializeAsString());
  }
  for (int p = 0; p < kProfiles; ++p) {
    store::CachedContact contact;
    contact.set_tavikaccountid(fmt::format("tavikaccountid{}", p));
    contact.set_display_name(fmt::format("Person {}", p));
    contact.set_username(fmt::format("person{}", p));
    contact.set_avatar_url(fmt::format("https://media.example/avatars/{}.png", p));
    // One millisecond apart, so no two profiles tie: p = 0 gets 1'767'225'600'000 and p = 4000
    // gets 1'767'225'604'000.
    contact.set_cached_at_ms(1'767'225'600'000 + p);  // the first is the oldest
    const std::string key = std::string(api::kProfileCachePrefix) + contact.tavikaccountid();
    g_profiles.emplace_back(key, contact.SerializeAsString());
    app_client_store::set_value(key, contact);
  }
}

// A fresh record per key, as a plain read decodes.
void BM_DecodeBaseline(benchmark::State& state) {
  for (auto _ : state) {
    // Summing one field of each record and handing the total to DoNotOptimize keeps the compiler
    // from dropping the decodes as unused.
    std::int64_t sum = 0;
    for (const auto& [key, bytes] : g_chats) {
      wire::CachedChatMessages cached;
      cached.ParseFromString(bytes);
      sum += cached.expires_at_ms();
    }
    for (const auto& [key, bytes] : g_profiles) {
      store::CachedContact contact;
      contact.ParseFromString(bytes);
      sum += contact.cached_at_ms();
    }
    benchmark::DoNotOptimize(sum);
  }
}

// One record per kind for all the keys, as the pass keeps them: what is left
// beside it is the store's strict check, the scans, the sort and the removals.
void BM_DecodeReusedBaseline(benchmark::State& state) {
  // Declared outside the timed loop on purpose: ParseFromString clears the message but keeps much
  // of its allocated memory, so later records mostly reuse it.
  wire::CachedChatMessages cached;
  store::CachedContact contact;
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const auto& [key, bytes] : g_chats) {
      cached.ParseFromString(bytes);
      sum += cached.expires_at_ms();
    }
    for (const auto& [key, bytes] : g_profiles) {
      contact.ParseFromString(bytes);
      sum += contact.cached_at_ms();
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_EvictionPass(benchmark::State& state) {
  // References into g_profiles, so seed() must have filled it before this runs.
  const auto& [oldest_key, oldest_bytes] = g_profiles.front();
  for (auto _ : state) {
    // The pass removes the oldest profile; put it back for the next round.
    app_client_store::detail::put_bytes(oldest_key, oldest_bytes);
    // The write above is timed together with the pass. In the first round it rewrites a profile
    // that is still there, so every round starts from all 4,001.
    cache_eviction::prune_client_caches();
  }
  // Counted after the timed loop. With one profile removed per pass it reads 4000; another figure
  // means the rounds did not do the intended work.
  state.counters["profiles_left"] =
      static_cast<double>(app_client_store::keys_with_prefix(api::kProfileCachePrefix).size());
}

BENCHMARK(BM_DecodeBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeReusedBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvictionPass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto dir = tavik::bench::open_scratch_store("bench-cache-eviction");
  if (!dir) return 1;
  tavik::bench::keep_freed_heap_pages();
  // Seeding happens here and not inside a benchmark, because the library may call a benchmark
  // function several times while it settles the iteration count.
  seed();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Each row is a label, the measured benchmark and its baseline. The names must match the
  // registered functions exactly. A pass of 65 ms beside a baseline of 50 ms gives 1.30, just on
  // target.
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (1.00 = as fast as the baseline; target <= 1.30):",
      {{"BM_EvictionPass", "BM_EvictionPass", "BM_DecodeBaseline"},
       {"BM_EvictionPass (reused records)", "BM_EvictionPass", "BM_DecodeReusedBaseline"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*dir);
  return 0;
}
