// The user-state push and pull of a large account: 1,000 chats (500 groups,
// 500 direct chats), 10,000 reactions, and the Home feed and the inbound DMs
// at their caps of 2,000. Building and encoding the snapshot beside
// protobuf's serialisation of the same record; decoding and merging it into
// a device that already holds the same state beside protobuf's parse alone.

#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "src/ui/contacts/contact_sources/contact_sources.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/home_events_cache.h"
#include "src/ui/state/home_notifications/home_feed.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/state/user_content/my_reactions.h"
#include "src/ui/state/user_state_sync/records/user_state_merge.h"
#include "src/ui/state/user_state_sync/records/user_state_snapshot.h"
#include "wire/account_state_codec.h"

namespace {

using namespace tavik;

// Seeds one synthetic account into global signals and a scratch store, then times the snapshot
// codec and merge on it beside plain protobuf. The data is laid down once, before the benchmark
// library starts, and all four benchmarks take their input by encoding that shared state. The two
// baselines work on the same record, so a ratio shows what building, decoding and merging cost on
// top of protobuf. The store has to be open before seeding, and is deleted after the last run.
constexpr int kGroups = 500;
constexpr int kDirectChats = 500;
constexpr int kReactions = 10'000;
constexpr int kCapped = 2'000;

std::string group_id(int n) { return fmt::format("group-{:08}", n); }
std::string dm_chat(int n) { return fmt::format("app-dm:tavikaccountid1-tavikaccountid{}", 1000 + n); }
// Even numbers give groups and odd ones direct chats, so 0 to 999 reaches each of the 1,000 chats
// once: 6 gives group 3, and 7 gives direct chat 3, whose peer number is 1003.
std::string chat_of(int n) { return n % 2 == 0 ? group_id(n / 2 % kGroups) : dm_chat(n / 2 % kDirectChats); }

void seed() {
  std::vector<wire::UserGroupRecord> groups;
  for (int i = 0; i < kGroups; ++i) {
    auto& group = groups.emplace_back();
    group.set_id(group_id(i));
    group.set_name(fmt::format("Group number {}", i));
    group.set_bio("A group about nothing in particular");
    group.set_photo_url(fmt::format("https://media.example/groups/{}.jpg", i));
    group.set_created_at(1'700'000'000 + i);
    group.set_searchable(i % 3 == 0);
    group.set_searchability_revision(i % 7);
  }
  // Saved before the move on the next line, which leaves the vector without its records.
  groups_api::save_user_groups(groups);
  groups_api::USER_GROUPS.set(std::move(groups));

  user_content::MyReactions reactions;
  // The message ids are all different, so no two reactions are for the same message. The chat
  // repeats every 1,000 steps, which gives each chat ten: reactions 7, 1,007, 2,007 and so on
  // share one.
  for (int i = 0; i < kReactions; ++i)
    reactions.insert({.chat_id = chat_of(i % 1'000), .msg_id = 100'000 + i, .emoji = i % 2 ? "👍" : "😂"});
  // The signal is set first because the save below is handed no reactions of its own.
  user_content::MY_REACTIONS.set(std::move(reactions));
  user_content::save_my_reactions();

  std::vector<store::HomeEventRecord> events;
  for (int i = 0; i < kCapped; ++i) {
    auto& event = events.emplace_back();
    event.set_id(static_cast<std::uint32_t>(i + 1));
    event.set_text(fmt::format("Something happened in chat {}", i % 1'000));
    event.set_created_at(1'767'225'600 + i);
    // With 2,000 events over 1,000 chats, each chat is the source of two: events 0 and 1,000 name
    // the same one.
    event.set_source_chat_id(chat_of(i % 1'000));
    event.set_source_message_id(200'000 + i);
  }
  local_store::save_home_events_capped(events);
  home_notifications::HOME_FEED_EVENTS.set(std::move(events));

  // Appends to the list in place. Each of the 500 peers sends four messages, so messages 3, 503,
  // 1,003 and 1,503 share a chat and a sender.
  inbound_dm_records::INBOUND_DM_MESSAGES.with_mut([](inbound_dm_records::InboundDmMessages& list) {
    for (int i = 0; i < kCapped; ++i) {
      auto& m = list.emplace_back();
      m.set_chat_id(dm_chat(i % kDirectChats));
      m.set_sender_handle(fmt::format("@peer{}", i % kDirectChats));
      m.set_sender_username(fmt::format("peer{}", i % kDirectChats));
      m.set_discovery_method("username");
      m.set_body(fmt::format("received message number {}", i));
      m.set_msg_id(1'000'000 + i);
      m.set_received_ts(1'767'225'600 + i);
    }
  });
  inbound_dm_records::save_inbound_dm_messages(inbound_dm_records::INBOUND_DM_MESSAGES.peek());

  contacts::ContactSources sources;
  // These ids run from 1000 to 1499, the same peers that dm_chat puts into its chat ids.
  for (int i = 0; i < kDirectChats; ++i) sources[fmt::format("tavikaccountid{}", 1000 + i)] = "chats_list";
  contacts::save_contact_sources(sources);
}

// The record comes from a round trip through the codec before the loop, so the timed part is
// protobuf's serialisation alone. The string is new in each pass, as it is in BM_BuildAndEncode.
void BM_SerializeBaseline(benchmark::State& state) {
  const wire::UserStateSnapshot snapshot =
      *wire::decode_user_state_snapshot(user_state_sync::encode_local_user_state());
  for (auto _ : state) {
    std::string bytes;
    snapshot.SerializeToString(&bytes);
    benchmark::DoNotOptimize(bytes);
  }
}

void BM_BuildAndEncode(benchmark::State& state) {
  for (auto _ : state) {
    std::string bytes = user_state_sync::encode_local_user_state();
    benchmark::DoNotOptimize(bytes);
  }
  // One more encoding, made after the loop and so outside the measured time, to report the size.
  state.counters["bytes"] = static_cast<double>(user_state_sync::encode_local_user_state().size());
}

void BM_ParseBaseline(benchmark::State& state) {
  const std::string bytes = user_state_sync::encode_local_user_state();
  for (auto _ : state) {
    wire::UserStateSnapshot snapshot;
    benchmark::DoNotOptimize(snapshot.ParseFromString(bytes));
  }
}

// The bytes are the device's own state, encoded once, so each pass merges records that the device
// was seeded with.
void BM_DecodeAndMerge(benchmark::State& state) {
  const std::string bytes = user_state_sync::encode_local_user_state();
  for (auto _ : state) {
    auto snapshot = wire::decode_user_state_snapshot(bytes);
    user_state_sync::apply_user_state_snapshot(*snapshot);
  }
  // Read after the last merge: seeding made 10,000 distinct reactions, so another number means
  // that merging the same state changed the set.
  state.counters["reactions"] = static_cast<double>(user_content::MY_REACTIONS.peek().size());
}

BENCHMARK(BM_SerializeBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildAndEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAndMerge)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  const auto dir = tavik::bench::open_scratch_store("bench-user-state");
  if (!dir) return 1;
  seed();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (1.00 = as fast as the baseline; targets: push <= 2, pull <= "
      "3):",
      {{"push: build and encode", "BM_BuildAndEncode", "BM_SerializeBaseline"},
       {"pull: decode and merge", "BM_DecodeAndMerge", "BM_ParseBaseline"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*dir);
  return 0;
}
