/*
 * Checks the merge of delivered chat messages at two levels. The first three tests call the merge
 * directly on lists built in memory. The last one mounts a small component that runs the
 * conversation hook for a signed-in account, pushes live messages at it and compares the saved
 * list with the shown one. Item times count back from one fixed instant, and the component hands
 * its state to the test through a global.
 */
#include "src/ui/chat_view/conversation/inbound_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/call_runtime/live_messages/live_messages.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/chat_local_flush.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/conversation/testing/list_records.h"
#include "src/ui/chat_view/conversation/testing/realtime_item.h"
#include "src/ui/chat_view/conversation/testing/snowflake_at.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/testing/test_dom.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view {
namespace {

using local_store::testing::sign_in_as;
using testing::list_message;
using testing::realtime_item;
using testing::sent_message;
using testing::snowflake_at;

constexpr const char* kOwn = "tavikaccountid1";
constexpr const char* kPeer = "tavikaccountid7";
constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";
// The virtual wall clock's start, 2026-01-01T00:00:00Z.
constexpr std::int64_t kNowMs = 1767225600000;

// Has a server id, so neither echo match can pick it, not even the outgoing ones with an even id.
// Its sent time is the instant the server id encodes, in whole seconds.
wire::ChatMessage stored(std::uint32_t id, std::int64_t at_ms) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_text("stored " + std::to_string(id));
  m.set_sent_at_ts(at_ms / 1000);
  m.set_server_message_id(snowflake_at(at_ms));
  m.set_is_outgoing(id % 2 == 0);
  return m;
}

// With no server id and no send failure, the merge takes this for a message still waiting for its
// echo. Without a nonce it can be settled by its text alone.
wire::ChatMessage unsent(std::uint32_t id, std::int64_t at_ms, std::string text,
                         std::optional<std::string> nonce = {}) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_text(std::move(text));
  m.set_sent_at_ts(at_ms / 1000);
  m.set_is_outgoing(true);
  if (nonce) m.set_client_nonce(*nonce);
  return m;
}

// Comparing serialized messages covers their times and flags too, not just ids and texts.
std::vector<std::string> encoded(const std::vector<wire::ChatMessage>& list) {
  std::vector<std::string> out;
  for (const auto& m : list) out.push_back(m.SerializeAsString());
  return out;
}

// Twenty stored messages a minute apart, ending 10 minutes before now, and
// two sent ones the server has not echoed yet.
std::vector<wire::ChatMessage> shown_list() {
  std::vector<wire::ChatMessage> list;
  // Message i is sent 30 - i minutes before now: the first 29, the last 10. The list must start in
  // order, because a merge that changes nothing does not sort, yet the next merge, given its
  // facts, takes the list as sorted.
  for (std::uint32_t i = 1; i <= 20; ++i) list.push_back(stored(i, kNowMs - (30 - i) * 60'000));
  list.push_back(unsent(21, kNowMs - 9 * 60'000, "by nonce", "n1"));
  list.push_back(unsent(22, kNowMs - 8 * 60'000, "by text"));
  return list;
}

// Dropped and repeated ids, both kinds of echo, messages older than the
// newest shown, and a counter on a taken id: a delivery of many items ends
// as the same items merged one at a time, each told what the merge before
// it learnt of the list.
TEST(InboundMerge, ManyItemsAtOnceMergeAsOneAtATime) {
  // The own item with nonce "n1" settles its record although their texts differ, the one without a
  // nonce settles by text, and the third own item matches neither and is added.
  const std::vector<wire::ChatMessage> items = {
      realtime_item(snowflake_at(kNowMs - 25 * 60'000), kPeer, "already shown"),
      realtime_item(snowflake_at(kNowMs, 1), kPeer, "new"),
      realtime_item(snowflake_at(kNowMs, 1), kPeer, "new, repeated"),
      realtime_item(snowflake_at(kNowMs - 60'000), kOwn, "settles by nonce", "n1"),
      realtime_item(snowflake_at(kNowMs - 30'000), kOwn, "by text"),
      realtime_item(snowflake_at(kNowMs - 15 * 60'000, 3), kPeer, "late, between stored ones"),
      realtime_item(snowflake_at(kNowMs - 40 * 60'000), kPeer, "older than all"),
      realtime_item(snowflake_at(kNowMs - 12 * 60'000, 7), kOwn, "own, from another device"),
      realtime_item(snowflake_at(kNowMs - 20 * 60'000), kPeer, "already shown too"),
      realtime_item(snowflake_at(kNowMs, 2), kPeer, "newest"),
      realtime_item(snowflake_at(kNowMs - 2 * 60'000), kPeer, "a minute before"),
  };
  std::vector<wire::ChatMessage> expected_items = items;
  // Index 4 is stored message 5, sent 25 minutes before now, and index 9 is message 10, sent 20
  // minutes before. Taking the ids from the list itself makes both items duplicates.
  expected_items[0].set_server_message_id(shown_list()[4].server_message_id());
  expected_items[8].set_server_message_id(shown_list()[9].server_message_id());

  std::vector<const wire::ChatMessage*> all;
  for (const auto& i : expected_items) all.push_back(&i);
  // The six new records take local ids 23 to 28, which leaves the counter at 29.
  std::vector<wire::ChatMessage> at_once = shown_list();
  // 21 and 22 are taken: the counter passes over them.
  const InboundMergeOutcome out = merge_inbound_items(at_once, all, kOwn, 21);

  // One at a time, each merge given the facts the one before left.
  std::vector<wire::ChatMessage> one_by_one = shown_list();
  std::uint32_t next = 21;
  std::optional<std::int64_t> read_up_to;
  // Empty for the first merge, which therefore walks the whole list and checks its order. Later
  // merges rely on the facts and walk only for an id not above the greatest, as for the item 15
  // minutes old. Facts of another list could hide a duplicate.
  std::optional<ListFacts> known;
  for (const auto* i : all) {
    const InboundMergeOutcome step = merge_inbound_items(one_by_one, {i}, kOwn, next, known);
    known = step.facts;
    next = step.next_local_id;
    // A step reports only what it added itself, so the greatest is kept here: older messages
    // merged after a newer one must not lower it.
    if (step.read_up_to) read_up_to = std::max(read_up_to.value_or(0), *step.read_up_to);
  }
  EXPECT_TRUE(out.changed);
  EXPECT_EQ(encoded(at_once), encoded(one_by_one));
  EXPECT_EQ(out.next_local_id, next);
  EXPECT_EQ(out.read_up_to, read_up_to);
  EXPECT_EQ(at_once.size(), 22u + 6u) << "two already shown, one repeated, two echoes settled";
  // Two equal lists could both be out of order, so order is checked on its own.
  EXPECT_TRUE(std::is_sorted(at_once.begin(), at_once.end(), message_before));
}

// Set by the component when it renders and read by the storage test. Empty until the first render.
std::optional<conversation::Conversation> g_state;

// The open chat's conversation, merging what the realtime channel delivers
// as the view does.
veltra::Element ConversationProbe(const std::string& chat) {
  const conversation::Conversation s = conversation::use_conversation(
      {.chat_id = chat,
       .group_id = {},
       .is_group = false,
       .chat_key = [chat] { return chat; },
       .messages =
           [](const std::string& key) {
             // A chat with nothing cached starts as an empty list. Mutable access is requested
             // only when the order is wrong.
             auto list = chat_local::load_shared_chat_messages(key).value_or(chat_local::SharedMessages());
             if (!std::is_sorted(list.begin(), list.end(), message_before)) sort_messages(list.mut());
             return list;
           },
       .last_seen_mark = [](const std::string&) { return std::optional<std::uint32_t>(); }});
  veltra::use_effect([chat] {
    if (call_runtime::LIVE_MESSAGES.read().by_chat.contains(chat)) conversation::merge_live(chat);
  });
  g_state = s;
  return veltra::empty();
}

TEST(InboundMerge, Table) {
  // A snowflake keeps its time in the high bits, so t0 + 1 or t0 + 9 is another id of the same
  // second. That is why one at0 fits the items of all cases.
  const std::int64_t t0 = snowflake_at(kNowMs);
  const std::int64_t at0 = kNowMs / 1000;
  struct Case {
    const char* name;
    std::vector<wire::ChatMessage> list;
    std::vector<wire::ChatMessage> items;
    // Expected: (local id, server id, text, outgoing) in order.
    std::vector<std::tuple<std::uint32_t, std::int64_t, std::string, bool>> expected;
    std::optional<std::int64_t> read_up_to;
    std::uint32_t next_local_id;
  };
  // A server id of 0 in the expected rows is the default of a record that has none. Rows follow
  // the sorted order: in the second case the record sent at 3 is settled, takes the item's time
  // and lands behind the one sent at 9. Equal times are ordered by server id, so t0 + 2 comes
  // before t0 + 5 though it was added later.
  const std::vector<Case> cases = {
      {"an echo settles by nonce even when another record has its text",
       {sent_message(1, 5, "same", "a"), sent_message(2, 6, "same", "b")},
       {realtime_item(t0, kOwn, "same", "b")},
       {{1, 0, "same", true}, {2, t0, "same", true}},
       std::nullopt,
       3},
      {"without a nonce match, the earliest sent record with the text",
       {sent_message(1, 9, "hey"), sent_message(2, 3, "hey")},
       {realtime_item(t0, kOwn, "hey", "unknown")},
       {{1, 0, "hey", true}, {2, t0, "hey", true}},
       std::nullopt,
       3},
      {"a pending-media record takes the item's text",
       {sent_message(1, 5, "[pending-media:abc]", "n")},
       {realtime_item(t0, kOwn, "[file:x]", "n")},
       {{1, t0, "[file:x]", true}},
       std::nullopt,
       2},
      {"an unmatched own item is added as outgoing and asks no read report",
       {},
       {realtime_item(t0, kOwn, "from my other device")},
       {{1, t0, "from my other device", true}},
       std::nullopt,
       2},
      {"duplicates: known ids and repeats in one batch are skipped",
       {list_message(1, 5, "old", t0)},
       {realtime_item(t0, kPeer, "old again"), realtime_item(t0 + 1, kPeer, "new"),
        realtime_item(t0 + 1, kPeer, "new twice")},
       {{1, t0, "old", false}, {2, t0 + 1, "new", false}},
       t0 + 1,
       3},
      {"the read report names the greatest new incoming id",
       {},
       {realtime_item(t0 + 5, kPeer, "b"), realtime_item(t0 + 2, kPeer, "a"),
        realtime_item(t0 + 9, kOwn, "c")},
       {{2, t0 + 2, "a", false}, {1, t0 + 5, "b", false}, {3, t0 + 9, "c", true}},
       t0 + 5,
       4},
      {"a list out of order is put in order with the new message",
       {list_message(1, 9, "late"), list_message(2, 3, "early")},
       {realtime_item(t0, kPeer, "new")},
       {{2, 0, "early", false}, {1, 0, "late", false}, {3, t0, "new", false}},
       t0,
       4},
      {"a new message older than the last one goes before it",
       {list_message(1, 3, "first"), list_message(2, at0 + 60, "a minute after the item")},
       {realtime_item(t0, kPeer, "new")},
       {{1, 0, "first", false}, {3, t0, "new", false}, {2, 0, "a minute after the item", false}},
       t0,
       4},
      {"a taken counter id is passed over",
       {list_message(5, 1)},
       {realtime_item(t0, kPeer, "x")},
       {{5, 0, "m5", false}, {6, t0, "x", false}},
       t0,
       7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<wire::ChatMessage> list = c.list;
    std::vector<const wire::ChatMessage*> items;
    for (const auto& i : c.items) items.push_back(&i);
    // The counter one above the list's ids, but for a list another writer
    // grew behind it.
    std::uint32_t next = 1;
    for (const auto& m : c.list) next = std::max(next, m.id() + 1);
    // Picked by the start of the case's name. Local id 5 is taken and the counter starts on it, so
    // the new record gets 6 and the counter ends at 7. Without this line it would start at 6 and
    // end the same, with nothing passed over.
    if (std::string_view(c.name).starts_with("a taken")) next = 5;
    const InboundMergeOutcome out = merge_inbound_items(list, items, kOwn, next);
    std::vector<std::tuple<std::uint32_t, std::int64_t, std::string, bool>> got;
    for (const auto& m : list) got.emplace_back(m.id(), m.server_message_id(), m.text(), m.is_outgoing());
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(out.read_up_to, c.read_up_to);
    EXPECT_EQ(out.next_local_id, c.next_local_id);
    // Settled and new records carry the item's time; the others are as they were.
    std::set<std::uint32_t> confirmed_before;
    for (const auto& m : c.list)
      if (m.has_server_message_id()) confirmed_before.insert(m.id());
    for (const auto& m : list) {
      // Leaves out records still waiting for an echo and those confirmed before the merge, such as
      // "old", whose sent time is 5 and not at0.
      if (!m.has_server_message_id() || confirmed_before.contains(m.id())) continue;
      EXPECT_TRUE(m.is_delivered());
      EXPECT_EQ(m.sent_at_ts(), at0) << m.text();
      EXPECT_EQ(m.delivered_at_ts(), at0) << m.text();
    }
  }
}

TEST(InboundMerge, CensoredTextsAndNewRecordFields) {
  const std::int64_t t0 = snowflake_at(kNowMs);
  std::vector<wire::ChatMessage> list;
  // The leading spaces show that the text is trimmed before its start is compared. The next item
  // has the phrase further in and must stay uncensored.
  const auto censored = realtime_item(t0, kPeer, "  This message has violated policy and has been censored.");
  const auto plain =
      realtime_item(t0 + 1, kPeer, "quoting: This message has violated policy and has been censored");
  const auto out = merge_inbound_items(list, {&censored, &plain}, kOwn, 1);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(list[0].censored());
  EXPECT_FALSE(list[1].censored());
  EXPECT_EQ(list[0].sender_id(), kPeer);
  EXPECT_FALSE(list[0].time().empty());
  EXPECT_TRUE(out.changed);

  std::vector<wire::ChatMessage> unchanged = {list_message(1, 1, "a", t0)};
  const auto again = realtime_item(t0, kPeer, "a");
  EXPECT_FALSE(merge_inbound_items(unchanged, {&again}, kOwn, 2).changed);
  // Signed out: nothing counts as own.
  std::vector<wire::ChatMessage> signed_out = {sent_message(1, 1, "x")};
  // Sender and account are both empty and so equal, but an empty account id never counts as own.
  // The item is added as incoming and "x" stays unsettled, hence two records.
  const auto echo = realtime_item(t0, "", "x");
  merge_inbound_items(signed_out, {&echo}, "", 2);
  EXPECT_EQ(signed_out.size(), 2u);
}

class InboundStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    sign_in_as(kOwn);
  }
  // The global outlives the fixture, so it is cleared here to keep a later test from reading this
  // one's conversation.
  void TearDown() override {
    g_state.reset();
    app_client_store::testing::start_fresh_account();
  }
  static void deliver(const wire::ChatMessage& m) {
    call_runtime::push_live_message(kDm, [&](wire::ChatMessage& slot) { slot = m; });
  }
  static std::vector<std::string> pending_or_stored() {
    return encoded(chat_local::load_cached_chat_messages(kDm).value_or(std::vector<wire::ChatMessage>{}));
  }
  // As a fixture member it exists before SetUp and until after TearDown, so the sign-in and the
  // whole test run under it.
  veltra::testing::VirtualClock clock_;
};

// The open chat changes the pending list as it changes its own while the two
// are the same, and saves a copy otherwise; either way the stored list is the
// one shown, byte for byte.
TEST_F(InboundStorage, TheStoredListIsTheShownOneWhicheverWayItWasSaved) {
  chat_local::save_chat_messages_local(kDm, shown_list());
  chat_local::flush_chat_local_now();
  veltra::testing::TestDom view(ConversationProbe, std::string(kDm));
  ASSERT_TRUE(g_state);
  const auto shown = [] { return encoded(g_state->messages.peek().items); };
  ASSERT_EQ(shown(), pending_or_stored());

  struct Round {
    std::vector<wire::ChatMessage> items;
    bool flush_first;  // nothing pending: the list is saved whole
    std::size_t added;
  };
  // From 22 messages the list grows to 23, 24, 25 and 26, then stays at 26 after the repeat. The
  // second round delivers two items but adds one, as the other settles the record with nonce "n1".
  const std::vector<Round> rounds = {
      {{realtime_item(snowflake_at(kNowMs, 1), kPeer, "hello")}, false, 1},
      {{realtime_item(snowflake_at(kNowMs - 60'000), kOwn, "settles by nonce", "n1"),
        realtime_item(snowflake_at(kNowMs - 15 * 60'000, 3), kPeer, "late")},
       false,
       1},
      {{realtime_item(snowflake_at(kNowMs, 2), kPeer, "after a flush")}, true, 1},
      {{realtime_item(snowflake_at(kNowMs, 3), kPeer, "and one more")}, false, 1},
      {{realtime_item(snowflake_at(kNowMs, 1), kPeer, "hello, repeated")}, false, 0},
  };
  for (std::size_t r = 0; r < rounds.size(); ++r) {
    SCOPED_TRACE(r);
    if (rounds[r].flush_first) chat_local::flush_chat_local_now();
    const std::size_t before = g_state->messages.peek().items.size();
    for (const auto& m : rounds[r].items) deliver(m);
    // The merge runs in the component's effect, so the lists are compared only once the view has
    // settled.
    view.settle();
    EXPECT_EQ(g_state->messages.peek().items.size(), before + rounds[r].added);
    EXPECT_EQ(pending_or_stored(), shown());
  }
  deliver(realtime_item(snowflake_at(kNowMs, 5), kPeer, "last"));
  view.settle();
  chat_local::flush_chat_local_now();
  const std::string key = local_store::chat_messages_key(kDm);
  // Copied out before the next save writes to the same key. These bytes come from the view's own
  // saving, the later ones from saving the shown list whole, and the two must be equal.
  const std::string written = *app_client_store::stored_bytes(key);
  chat_local::save_chat_messages_local(kDm, g_state->messages.peek().items);
  chat_local::flush_chat_local_now();
  EXPECT_EQ(*app_client_store::stored_bytes(key), written);
}

}  // namespace
}  // namespace tavik::chat_view
