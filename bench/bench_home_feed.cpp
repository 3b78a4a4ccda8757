// The Home feed against decoding what it reads: 200 chats (150 direct, 50
// groups of one channel) of 1,000 cached messages each and 2,000 received
// direct-message records, built into the chat-list rows and the feed's lines,
// beside parsing the same stored lists alone.

#include <benchmark/benchmark.h>

#include <fmt/core.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "client_store/init.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/home_feed/home_feed_hooks.h"
#include "src/ui/home_feed/home_feed_lines.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "veltra/main_thread.h"
#include "wire/proto/chat_messages.pb.h"

namespace {

using namespace tavik;

constexpr int kDirectChats = 150;
constexpr int kGroups = 50;
constexpr int kMessagesPerChat = 1'000;
constexpr int kInboundRecords = 2'000;
// Message ids carry the milliseconds since this moment above their low 22 bits.
constexpr std::int64_t kSnowflakeEpochMs = 1'704'067'200'000;

std::string peer(int n) { return fmt::format("tavikaccountid{}", 1000 + n); }
// The own id in here must stay the one seed() puts in the session.
std::string dm_chat(int n) { return fmt::format("app-dm:tavikaccountid1-{}", peer(n)); }
std::string channel(int n) { return fmt::format("channel-{}", n); }

// Names the chats that seed() stores a list for. The baseline dereferences what it loads under
// these names, so the two must cover the same chats.
std::vector<std::string> all_chats() {
  std::vector<std::string> chats;
  for (int i = 0; i < kDirectChats; ++i) chats.push_back(dm_chat(i));
  for (int g = 0; g < kGroups; ++g) chats.push_back(channel(g));
  return chats;
}

// Builds one chat's stored list, oldest message first. The chat number goes into the texts and the
// ids, and group adds a sender to each message.
wire::CachedChatMessages chat_list(int chat, bool group, std::int64_t now_s) {
  wire::CachedChatMessages l;
  // 29 days ahead, so the list does not expire during a run. The LL matters: 29 x 86,400,000 is
  // 2,505,600,000, more than a 32-bit int holds.
  l.set_expires_at_ms(models::now_unix_ms() + 29LL * 86'400'000);
  for (int i = 0; i < kMessagesPerChat; ++i) {
    auto* m = l.add_messages();
    // One minute apart: message 0 was sent 60,000 seconds before now_s and message 999 sixty
    // seconds before it.
    const std::int64_t sent = now_s - (kMessagesPerChat - i) * 60;
    m->set_id(static_cast<std::uint32_t>(i + 1));
    m->set_text(fmt::format("message {} in chat {} — see you at the station at {}:30", i, chat, i % 24));
    m->set_time("12:34");
    m->set_is_outgoing(i % 3 == 0);
    m->set_is_delivered(true);
    m->set_sent_at_ts(sent);
    // Message i has the same time in all chats, so the chat number in the low bits keeps the ids
    // apart. It stays below 200, far under the 22 bits left free, and so cannot disturb the time.
    m->set_server_message_id(((sent * 1000 - kSnowflakeEpochMs) << 22) + chat);
    // Senders cycle through peers 0 to 39, the ones seed() stores a contact for.
    if (group) m->set_sender_id(peer(i % 40));
    // Messages 0, 7, 14 and so on to 994 get one reaction: 143 in a chat.
    if (i % 7 == 0) {
      auto* r = m->add_reactions();
      r->set_emoji("👍");
      r->add_tavikaccountid(peer(3));
    }
  }
  return l;
}

// Fills both the store and the in-memory signals, since the feed is built from the two together.
// One now_s serves for all of it, so times compare exactly across chats.
void seed() {
  const std::int64_t now_s = models::now_unix_ms() / 1000;
  models::AccountSession session;
  session.set_tavikaccountid("tavikaccountid1");
  app_client_store::set_value(session);
  // Forty contacts for 150 direct chats: the peers of chats 40 to 149 have none, so rows with and
  // without a cached contact are both built.
  for (int i = 0; i < 40; ++i) {
    store::CachedContact c;
    c.set_tavikaccountid(peer(i));
    c.set_display_name(fmt::format("Person {}", i));
    c.set_username(fmt::format("person{}", i));
    api::store_cached_contact(c);
  }
  std::vector<inbound_dm_records::ReceivedDmRecord> received;
  for (int i = 0; i < kDirectChats; ++i) {
    app_client_store::set_value(local_store::chat_messages_key(dm_chat(i)), chat_list(i, false, now_s));
    auto& record = received.emplace_back();
    record.set_chat_id(dm_chat(i));
    record.set_title(fmt::format("Person {}", i % 40));
    record.set_last_seen_ts(now_s - i);
    // Every third direct chat, 50 in all, has a genesis record. Among these, even numbers say
    // "username" and odd ones "phone": chat 6 the first, chat 9 the second.
    if (i % 3 == 0) {
      api::DmGenesisRecord g;
      g.set_method(i % 2 == 0 ? "username" : "phone");
      g.set_peer_display(fmt::format("Peer {}", i));
      g.set_peer_username(fmt::format("peer{}", i));
      api::put_dm_genesis(dm_chat(i), g);
    }
  }
  inbound_dm_records::RECEIVED_DM_CHANNELS.set(std::move(received));
  std::vector<wire::UserGroupRecord> groups;
  chat_list::GroupChannelsCacheMap cache;
  for (int g = 0; g < kGroups; ++g) {
    wire::UserGroupRecord row;
    row.set_id(fmt::format("group-{}", g));
    row.set_name(fmt::format("Group {}", g));
    groups.push_back(row);
    (*cache.mutable_entries())[row.id()].add_entries()->set_channel_uuid(channel(g));
    // Group chats go on from number 150, so their message ids cannot meet those of the direct
    // chats, which use 0 to 149.
    app_client_store::set_value(local_store::chat_messages_key(channel(g)),
                                chat_list(kDirectChats + g, true, now_s));
  }
  groups_api::USER_GROUPS.set(std::move(groups));
  chat_list::GROUP_CHANNELS_CACHE.set(std::move(cache));
  inbound_dm_records::InboundDmMessagesList inbound;
  // Newest first and 30 seconds apart, dealt round the direct chats: record 151 goes to chat 1.
  // The 2,000 records reach back 59,970 seconds, about as far as the cached messages.
  for (int i = 0; i < kInboundRecords; ++i) {
    auto* r = inbound.add_entries();
    const std::int64_t ms = (now_s - i * 30) * 1000;
    r->set_chat_id(dm_chat(i % kDirectChats));
    r->set_body(fmt::format("received {}", i));
    r->set_msg_id(((ms - kSnowflakeEpochMs) << 22) + 7);
    r->set_received_ts(ms / 1000);
  }
  app_client_store::set_value(inbound_dm_records::kInboundDmMessagesKey, inbound);
  // Comes after the list is stored, because the init function is handed no list of its own.
  inbound_dm_records::INBOUND_DM_MESSAGES.set(inbound_dm_records::init_inbound_dm_messages_signal());
}

// The floor for the feed: parsing the same lists, with the store left out. The bytes are loaded
// and serialised again before the loop, so reading them is not timed.
void BM_DecodeBaseline(benchmark::State& state) {
  std::vector<std::string> bytes;
  for (const std::string& chat : all_chats()) {
    bytes.push_back(
        app_client_store::get_value<wire::CachedChatMessages>(local_store::chat_messages_key(chat))
            ->SerializeAsString());
  }
  inbound_dm_records::InboundDmMessagesList inbound;
  for (const auto& r : inbound_dm_records::INBOUND_DM_MESSAGES.peek()) *inbound.add_entries() = r;
  const std::string inbound_bytes = inbound.SerializeAsString();
  for (auto _ : state) {
    for (const std::string& b : bytes) {
      wire::CachedChatMessages parsed;
      benchmark::DoNotOptimize(parsed.ParseFromArray(b.data(), static_cast<int>(b.size())));
      // The parsed messages are copied into a vector, and that copy is part of the baseline's
      // time.
      std::vector<wire::ChatMessage> list(parsed.messages().begin(), parsed.messages().end());
      benchmark::DoNotOptimize(list);
    }
    inbound_dm_records::InboundDmMessagesList parsed;
    benchmark::DoNotOptimize(
        parsed.ParseFromArray(inbound_bytes.data(), static_cast<int>(inbound_bytes.size())));
    benchmark::DoNotOptimize(parsed);
  }
}

void BM_HomeFeed(benchmark::State& state) {
  std::size_t lines = 0;
  for (auto _ : state) {
    // New on each pass, so no list held from an earlier one makes the next cheaper. The same
    // object goes to both the rows and the feed.
    chat_list::CachedLists lists;
    const auto entries = chat_list::build_chat_list_rows(lists);
    const auto feed = home_feed::build_home_feed(entries, home_feed::home_feed_kept_entries(entries), lists);
    // Kept for the counter below, where a zero would show that the feed came out empty and the
    // time means nothing.
    lines = feed.size();
    benchmark::DoNotOptimize(feed);
  }
  state.counters["lines"] = static_cast<double>(lines);
}

BENCHMARK(BM_DecodeBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeFeed)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  const auto dir = tavik::bench::open_scratch_store("bench-home-feed");
  if (!dir) return 1;
  // Needs the scratch store open, as it writes to it, and must come before the baseline loads the
  // lists.
  seed();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (1.00 = as fast as the baseline):",
      {{"BM_HomeFeed", "BM_HomeFeed", "BM_DecodeBaseline"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*dir);
  return 0;
}
