/*
 * Mounts the chat view in a virtual DOM and checks what its effects leave behind: stored marks and
 * lists, subscriptions, requested profile keys, logged gifts and the scripts handed to the page.
 * Most tests prepare the client store first, then mount, because the effects run on mount and read
 * what is stored. Changes to an open view go through a live message, a signal or a direct list
 * change, followed by a settle so that the dependent effects run again. Tests that need the view's
 * own signals mount the probe component and take the state from the shared probe variable, which
 * is reset between uses.
 */
#include "src/ui/chat_view/mod/chat_view_effects.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/brainrot_catalog/catalog.h"
#include "src/ui/brainrot_catalog/gold_text.h"
#include "src/ui/call_runtime/live_messages/live_messages.h"
#include "src/ui/chat_list/chat_list_stores/home_country.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_name.h"
#include "src/ui/chat_messages_api/pending_handover.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/conversation/testing/list_records.h"
#include "src/ui/chat_view/conversation/testing/realtime_item.h"
#include "src/ui/chat_view/conversation/testing/snowflake_at.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/chat_view/mod/chat_view_effects_trace.h"
#include "src/ui/chat_view/mod/row_answers.h"
#include "src/ui/chat_view/mod/testing/chat_view_probe.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/economy/brainrot_activity.h"
#include "src/ui/state/home_scroll/home_scroll_return.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "wire/channel_subscriptions.h"

namespace tavik::chat_view {
namespace {

using local_store::testing::sign_in_as;
using testing::ChatViewEffectsProbe;
using ::testing::HasSubstr;
using testing::list_message;
using testing::probed_state;
using testing::realtime_item;
using testing::sent_message;
using testing::snowflake_at;
using veltra::testing::TestDom;

constexpr const char* kOwn = "tavikaccountid1";
constexpr const char* kPeer = "tavikaccountid7";
// The own notes chat is a direct chat with the own account on both sides, so a view opened as
// "self" stores and subscribes under this key.
constexpr const char* kNotes = "app-dm:tavikaccountid1-tavikaccountid1";
constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";
// The virtual wall clock's start, 2026-01-01T00:00:00Z.
constexpr std::int64_t kNowMs = 1767225600000;

// An absent key gives none rather than 0, so a test can tell a mark that was never written from
// one written as zero.
std::optional<std::int64_t> stored_i64(const std::string& key) {
  const auto v = app_client_store::get_value<store::I64Value>(key);
  if (!v) return std::nullopt;
  return v->value();
}

// Counts scripts, not occurrences: a script with the text twice adds one. Earlier scripts stay in
// the document, so the number is a total since the mount and a second run shows as 2.
std::size_t scripts_containing(const TestDom& dom, std::string_view text) {
  std::size_t n = 0;
  for (const auto& s : const_cast<TestDom&>(dom).document().scripts()) {
    if (s->source().find(text) != std::string::npos) ++n;
  }
  return n;
}

// The title matters even where a test ignores it: outside groups, "home" and "self" the sender
// profiles effect turns it into a lookup key, here "dee".
ChatViewProps props(std::string chat_id) {
  ChatViewProps p;
  p.chat_id = std::move(chat_id);
  p.title = "Dee";
  return p;
}

// Each test starts from an empty account signed in as kOwn, since the effects share state beyond
// one view, such as the stored chats and the profile keys already asked for.
class ChatViewEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    sign_in_as(kOwn);
  }
  void TearDown() override {
    // The callback a test installs captures its local vector by reference, so it has to be gone
    // before another view traces into it.
    testing::trace_chat_view_effects({});
    probed_state.reset();
    app_client_store::testing::start_fresh_account();
  }
};

// Each effect reports its name as its first step, before any early return. That is why the group
// effects appear in the list for a direct chat, where they then do nothing.
TEST_F(ChatViewEffectsTest, EffectsRunInTheLifecycleOrder) {
  std::vector<std::string> ran;
  testing::trace_chat_view_effects([&](std::string_view name) { ran.emplace_back(name); });
  TestDom dom(ChatView, props(kDm));
  // Cut to the 38 names expected below, because the trace goes on: "row open chat" is registered
  // after "group record refresh", and effects whose signals changed may run again. A mount that
  // traced fewer than 38 would make this range invalid.
  const std::vector<std::string> creation(ran.begin(), ran.begin() + 38);
  // The first four come from use_creation_effects, which runs before the state exists. Names that
  // the view's effects do not trace themselves, such as "user search" or "subscription", come from
  // the Home menu, group info and conversation hooks called in between, so moving one of those
  // calls changes this order too.
  EXPECT_EQ(creation, (std::vector<std::string>{"composer autosize",
                                                "group state start",
                                                "open group mark",
                                                "open time",
                                                "reader place watch",
                                                "reader place window",
                                                "creation reset",
                                                "pending hand-over",
                                                "default dial country",
                                                "user search",
                                                "group members load",
                                                "group create accepted",
                                                "group member sync",
                                                "given list sync",
                                                "friend events",
                                                "age clock",
                                                "menu clock",
                                                "sender profiles",
                                                "peer title",
                                                "dm route",
                                                "gift activity",
                                                "message storage",
                                                "first history page",
                                                "target load",
                                                "older page",
                                                "subscription",
                                                "pins",
                                                "reactions load",
                                                "inbound merge",
                                                "open key",
                                                "last seen",
                                                "bottom pin",
                                                "target window",
                                                "target scroll",
                                                "reply to focus",
                                                "list top watch",
                                                "list top answer",
                                                "group record refresh"}));
  // Emptied so that what follows holds just the runs caused by the live message.
  ran.clear();
  call_runtime::push_live_message(
      kDm, [](wire::ChatMessage& m) { m = realtime_item(snowflake_at(kNowMs), kPeer, "hi"); });
  dom.settle();
  // The merge writes the list, and what follows the list runs again.
  EXPECT_THAT(ran, ::testing::IsSupersetOf({"inbound merge", "message storage", "last seen"}));
  // The creation reset reads no signal and so runs once per view. If it ran again on a new message
  // it would throw away the reader's window and scroll target.
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "creation reset"), 0);
}

TEST_F(ChatViewEffectsTest, HomeStoresItsOpenTimeAndNothingElse) {
  ChatViewProps p = props("home");
  p.preloaded_messages = ChatMessageList{{list_message(1, 10), list_message(2, 20)}};
  // Pushed before the mount, so that an entry is already waiting under "home" when the inbound
  // merge first runs.
  call_runtime::push_live_message(
      "home", [](wire::ChatMessage& m) { m = realtime_item(snowflake_at(kNowMs), kPeer, "x"); });
  TestDom dom(ChatView, p);
  // The open time is written from the chat id in the props for whatever chat is opened; the last
  // seen mark and the stored list need a chat that effect_chat resolves, and it gives none for
  // "home".
  EXPECT_EQ(stored_i64("app.chat.last_opened.home"), kNowMs);
  EXPECT_FALSE(stored_i64("app.chat.last_seen.home"));
  EXPECT_FALSE(chat_local::load_cached_chat_messages("home"));
  EXPECT_TRUE(wire::subscribed_channel_ids().empty());
  EXPECT_EQ(call_runtime::LIVE_MESSAGES.peek().by_chat.count("home"), 1u) << "home drains nothing";
  EXPECT_EQ(scripts_containing(dom, "savedOffset"), 1u) << "the Home pin";
  EXPECT_EQ(scripts_containing(dom, "__composerAutosizeWired"), 1u);
}

// The same "self" view is opened twice: free, where it acts as kNotes, and held, where effect_chat
// gives none and nothing may reach the notes.
TEST_F(ChatViewEffectsTest, SelfResolvesToTheOwnNotesUnlessHeld) {
  {
    // Stored under the resolved key while the view is opened as "self": the mark of 4 below can
    // only come from a view that loaded the list of kNotes.
    chat_local::save_chat_messages_local(kNotes, {list_message(4, 10)});
    TestDom dom(ChatView, props("self"));
    EXPECT_TRUE(wire::is_channel_subscribed(kNotes));
    EXPECT_EQ(stored_i64(std::string("app.chat.last_seen.") + kNotes), 4);
    EXPECT_FALSE(stored_i64("app.chat.last_seen.self"));
  }
  app_client_store::testing::start_fresh_account();
  sign_in_as(kOwn);
  // Set before the mount, so the effects find the notes held on their first run.
  ui_flags::SELF_NOTES_HOLD.set(true);
  ChatViewProps held = props("self");
  // Local id 9 would show up as a last seen mark or a stored list of kNotes if the held list were
  // treated as the notes.
  held.preloaded_messages = ChatMessageList{{list_message(9, 10)}};
  TestDom dom(ChatView, held);
  EXPECT_TRUE(wire::subscribed_channel_ids().empty());
  EXPECT_FALSE(stored_i64(std::string("app.chat.last_seen.") + kNotes));
  EXPECT_FALSE(chat_local::load_cached_chat_messages(kNotes));
}

TEST_F(ChatViewEffectsTest, TheLastSeenMarkIsTheHighestLocalIdAndNeverWrittenForAnEmptyList) {
  {
    TestDom dom(ChatView, props(kDm));
    EXPECT_FALSE(stored_i64(std::string("app.chat.last_seen.") + kDm));
  }
  // The highest id is neither the last in the list nor the newest by time: 7 was sent at 10 and 3
  // at 20. A mark taken from the last row would be 3.
  chat_local::save_chat_messages_local(kDm, {list_message(7, 10), list_message(3, 20)});
  TestDom dom(ChatView, props(kDm));
  EXPECT_EQ(stored_i64(std::string("app.chat.last_seen.") + kDm), 7);
}

TEST_F(ChatViewEffectsTest, RealtimeMessagesReachTheOpenChatAndItsStore) {
  // The nonce "n1" is what ties this sent record to its echo below; without the match the echo
  // would become a row of its own.
  chat_local::save_chat_messages_local(kDm, {sent_message(1, 10, "mine", "n1")});
  TestDom dom(ChatView, props(kDm));
  // The server ids are made from times on the virtual clock, one second apart, so the peer's
  // message sorts after the echo.
  const std::int64_t echo = snowflake_at(kNowMs);
  const std::int64_t peer = snowflake_at(kNowMs + 1000);
  call_runtime::push_live_message(kDm,
                                  [&](wire::ChatMessage& m) { m = realtime_item(echo, kOwn, "mine", "n1"); });
  call_runtime::push_live_message(kDm,
                                  [&](wire::ChatMessage& m) { m = realtime_item(peer, kPeer, "hello"); });
  dom.settle();
  EXPECT_EQ(call_runtime::LIVE_MESSAGES.peek().by_chat.count(kDm), 0u) << "the entry is taken";
  const auto echo_row = dom.find_by_attribute("data-server-msg-id", std::to_string(echo));
  ASSERT_TRUE(echo_row);
  EXPECT_EQ(dom.attribute(*echo_row, "data-msg-id"), "1") << "the echo settled the sent record";
  const auto peer_row = dom.find_by_attribute("data-server-msg-id", std::to_string(peer));
  ASSERT_TRUE(peer_row);
  // A new message takes the next local id after the highest in the list: the sent record keeps 1,
  // so the peer's gets 2, and the last seen mark below follows to 2.
  EXPECT_EQ(dom.attribute(*peer_row, "data-msg-id"), "2");
  const auto stored = chat_local::load_cached_chat_messages(kDm);
  ASSERT_TRUE(stored);
  // Two records and not three: the echo was folded into the sent one.
  ASSERT_EQ(stored->size(), 2u);
  EXPECT_EQ(stored->back().text(), "hello");
  EXPECT_EQ(stored_i64(std::string("app.chat.last_seen.") + kDm), 2);
}

TEST_F(ChatViewEffectsTest, AResendRefusedForGoodMarksTheOpenChatsRowAndItsStore) {
  constexpr std::string_view kReason = "The server refused this message (HTTP 404).";
  constexpr std::string_view kNotSent = "not sent \u2014 The server refused this message (HTTP 404).";
  constexpr const char* kOther = "app-dm:tavikaccountid1-tavikaccountid9";
  // A sent record that has not been delivered, the state in which a refusal can still meet it. The
  // id also moves the time, so the two rows of kDm stand at 11 and 12.
  const auto unsent = [](std::uint32_t id, std::string text, std::string nonce) {
    wire::ChatMessage m = sent_message(id, 10 + id, std::move(text), std::move(nonce));
    m.set_is_delivered(false);
    return m;
  };
  chat_local::save_chat_messages_local(kDm, {unsent(1, "first", "n1"), unsent(2, "second", "n2")});
  chat_local::save_chat_messages_local(kOther, {unsent(1, "elsewhere", "n9")});
  TestDom dom(ChatView, props(kDm));
  // Matched by nonce within the chat: "n1" is unsent too and must stay without a failure.
  conversation::mark_send_refused(kDm, "n2", kReason);
  // No view shows the other chat: its stored list is the outbox's to mark.
  conversation::mark_send_refused(kOther, "n9", kReason);
  dom.settle();
  const auto failed = dom.find_all_by_attribute("data-send-failed", "1");
  ASSERT_EQ(failed.size(), 1u);
  // The row puts "not sent" in front of the reason, while the store keeps the bare reason, as
  // checked further down.
  EXPECT_EQ(dom.text(failed[0]), kNotSent);
  const auto stored = chat_local::load_cached_chat_messages(kDm);
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 2u);
  EXPECT_FALSE(stored->at(0).has_send_failure()) << "another send";
  EXPECT_EQ(stored->at(1).send_failure(), kReason);
  EXPECT_FALSE(stored->at(1).is_delivered());
  const auto other = chat_local::load_cached_chat_messages(kOther);
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->at(0).has_send_failure());
}

TEST_F(ChatViewEffectsTest, AMentionTapOpensItsDirectChatThroughTheShellOnce) {
  chat_local::save_chat_messages_local(kDm, {list_message(1, 10, "ask @tavikaccountid12 first")});
  std::vector<std::string> opened;
  ChatViewProps p = props(kDm);
  // The second argument is dropped: the effect that opens a chat from a row passes an empty string
  // there.
  p.callbacks.on_open_chat = [&opened](std::string chat_id, std::string) {
    opened.push_back(std::move(chat_id));
  };
  TestDom dom(ChatView, p);
  const auto mention = dom.find_by_text("@tavikaccountid12");
  ASSERT_TRUE(mention) << dom.html();
  dom.click(*mention);
  // The tapped id becomes a direct chat id with the own account first.
  EXPECT_EQ(opened, std::vector<std::string>{"app-id-dm:tavikaccountid1-tavikaccountid12"});
  dom.settle();
  // The effect clears the request before it calls the shell. Clearing makes the effect run again,
  // and that run finds no chat and stops, so settling adds no second opening.
  EXPECT_EQ(opened.size(), 1u);
}

// What a merge learnt of the list stands in for a look through it only while
// the list is the one the merge left: any other change is looked through.
TEST_F(ChatViewEffectsTest, AfterAMergeTheMarkAndTheProfilesFollowEveryOtherChange) {
  chat_local::save_chat_messages_local(kDm, {list_message(1, 10, "a")});
  TestDom dom(ChatViewEffectsProbe, props(kDm));
  const ChatViewState s = *probed_state;
  const auto deliver = [&](std::int64_t server_id, const char* text) {
    call_runtime::push_live_message(kDm,
                                    [&](wire::ChatMessage& m) { m = realtime_item(server_id, kPeer, text); });
    dom.settle();
  };
  const auto mark = [] { return stored_i64(std::string("app.chat.last_seen.") + kDm); };
  // The stored message has local id 1, so the two deliveries get 2 and 3 and the mark follows
  // them.
  deliver(snowflake_at(kNowMs), "one");
  EXPECT_EQ(mark(), 2);
  deliver(snowflake_at(kNowMs + 1000), "two");
  EXPECT_EQ(mark(), 3);

  // Put at the front of the list with the highest id and a new sender. Code that looked just at
  // the tail, or still trusted the last merge's record, would miss both the 9 and the name.
  wire::ChatMessage named = list_message(9, 20, "from history");
  named.set_sender_name("Bo Ko");
  s.conversation.messages.change([&](ChatMessageList& shown) {
    auto& list = shown.items.mut();
    list.insert(list.begin(), named);
    return true;
  });
  dom.settle();
  EXPECT_EQ(mark(), 9);
  // "Bo Ko" is lower-cased and its space turned into an underscore, which gives "bo_ko".
  EXPECT_TRUE(REQUESTED_PROFILE_KEYS.get().contains("bo_ko"));
  deliver(snowflake_at(kNowMs + 2000), "three");
  EXPECT_EQ(mark(), 9) << "the counter's 4 joins below 9";
  EXPECT_EQ(s.conversation.messages.peek().items.back().text(), "three");
}

// Covers the ways a name drops out: "Member" becomes the key "member", which is skipped, an
// outgoing message is passed over whatever its sender name, and a name met before is not looked at
// again.
TEST_F(ChatViewEffectsTest, ProfilesAreAskedOnceByKeyAndNeverForMember) {
  wire::ChatMessage named = list_message(1, 10, "a");
  named.set_sender_name("Ann Lee");
  wire::ChatMessage member = list_message(2, 11, "b");
  member.set_sender_name("Member");
  wire::ChatMessage mine = list_message(3, 12, "c");
  mine.set_is_outgoing(true);
  mine.set_sender_name("Me Myself");
  chat_local::save_chat_messages_local(kDm, {named, member, mine});
  {
    ChatViewProps p = props(kDm);
    p.title = "Dee Dee";
    TestDom dom(ChatView, p);
  }
  // "Ann Lee" comes from the list and "Dee Dee" from the title. Comparing the whole set also shows
  // that "member" and "me_myself" were not asked for.
  EXPECT_EQ(REQUESTED_PROFILE_KEYS.get(), (std::set<std::string, std::less<>>{"ann_lee", "dee_dee"}));
  ChatViewProps group = props("chan-1");
  group.is_group = true;
  group.title = "General";
  chat_local::save_chat_messages_local("chan-1", {named});
  TestDom dom(ChatView, group);
  // The seen names and requested keys outlive the first view, so Ann's message in another chat
  // adds nothing, and is_group keeps "general" out.
  EXPECT_EQ(REQUESTED_PROFILE_KEYS.get().size(), 2u)
      << "a group's title is no profile; Ann was asked already";
}

TEST_F(ChatViewEffectsTest, ADmIsTitledByItsPhoneGenesisElseTheCachedPeer) {
  {
    store::CachedContact seven;
    seven.set_tavikaccountid(kPeer);
    seven.set_display_name("Seven Cached");
    api::store_cached_contact(seven);
    TestDom dom(ChatViewEffectsProbe, props(kDm));
    // With no genesis stored yet, the title falls through to the cached contact, without waiting
    // for a fetch.
    EXPECT_EQ(probed_state->peer_display_name.peek(), "Seven Cached");
    probed_state.reset();
  }
  api::DmGenesisRecord genesis;
  // The method is compared in lower case and needs only to contain "phone", so "Phone number"
  // counts. The peer display must not be blank either, or the cached name would be used.
  genesis.set_method("Phone number");
  genesis.set_peer_display("+65 8123 4567");
  api::put_dm_genesis(kDm, genesis);
  TestDom dom(ChatViewEffectsProbe, props(kDm));
  // The phone genesis wins over the cached profile, with the peer's id as
  // the fallback of the genesis name.
  EXPECT_EQ(probed_state->peer_display_name.peek(), api::dm_peer_display_name(kDm, kPeer));
}

TEST_F(ChatViewEffectsTest, AGiftIsLoggedOnceAcrossViews) {
  const auto catalogue = brainrot_catalog::parse_brainrot_catalog({}, {});
  ASSERT_FALSE(catalogue.empty());
  const std::string card(catalogue.front().name);
  // Stored with a server id because a gift is logged by it; the message without one further down
  // is not counted.
  wire::ChatMessage gift = list_message(1, 10, "You gifted bob " + card + " Brainrot", snowflake_at(kNowMs));
  gift.set_is_outgoing(true);
  // Not outgoing and with a sender name, so it is logged as received, from "Dee". The second
  // argument of snowflake_at gives a different id for the same time.
  wire::ChatMessage received =
      list_message(2, 11, "You gifted Dee nothing Brainrot", snowflake_at(kNowMs, 1));
  received.set_sender_name("Dee");
  chat_local::save_chat_messages_local(kDm, {gift, received});
  { TestDom dom(ChatView, props(kDm)); }
  { TestDom dom(ChatView, props(kDm)); }
  const auto& log = economy::BRAINROT_ACTIVITY.peek();
  // Both views went through the same two messages: two entries and not four show that the log
  // recognises gifts it already holds.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].title, "Gifted " + card + " Brainrot");
  EXPECT_EQ(log[0].detail,
            "to bob · " + brainrot_catalog::format_gold_per_hour(catalogue.front().gold_per_hour));
  EXPECT_EQ(log[1].title, "Received a Brainrot");
  EXPECT_EQ(log[1].detail, "from Dee");

  // The list changed in an open view: a gift sent from it counts once its
  // server id is known, one delivered by the realtime channel counts, and
  // each once only.
  {
    TestDom dom(ChatViewEffectsProbe, props(kDm));
    const ChatViewState s = *probed_state;
    s.conversation.messages.change([&](ChatMessageList& shown) {
      shown.items.mut().push_back(sent_message(3, 12, "You gifted carol " + card + " Brainrot"));
      return true;
    });
    dom.settle();
    EXPECT_EQ(economy::BRAINROT_ACTIVITY.peek().size(), 2u) << "no server id yet";
    s.conversation.messages.change([&](ChatMessageList& shown) {
      shown.items.mut().back().set_server_message_id(snowflake_at(kNowMs, 2));
      return true;
    });
    dom.settle();
    call_runtime::push_live_message(kDm, [](wire::ChatMessage& m) {
      m = realtime_item(snowflake_at(kNowMs, 3), kPeer, "You gifted Dee nothing Brainrot");
    });
    dom.settle();
    // Two from the store, then carol's once its server id was set, then the one from the live
    // channel.
    EXPECT_EQ(economy::BRAINROT_ACTIVITY.peek().size(), 4u);

    // Several in one delivery count in the list's order; one delivered again
    // beside a new one counts once.
    const auto own_gift = [&](std::int64_t server_id, const std::string& to) {
      return realtime_item(server_id, kOwn, "You gifted " + to + " " + card + " Brainrot");
    };
    // Pushed newest first: dave's is 30 seconds later than erin's. The list orders them by time,
    // so the log must show erin before dave.
    for (const auto& m :
         {own_gift(snowflake_at(kNowMs + 60'000), "dave"), own_gift(snowflake_at(kNowMs + 30'000), "erin")})
      call_runtime::push_live_message(kDm, [&](wire::ChatMessage& slot) { slot = m; });
    dom.settle();
    // Erin's comes again with the same server id, beside a new one for frank, so only frank's may
    // count: 4 + 2 + 1 = 7.
    for (const auto& m :
         {own_gift(snowflake_at(kNowMs + 30'000), "erin"), own_gift(snowflake_at(kNowMs + 90'000), "frank")})
      call_runtime::push_live_message(kDm, [&](wire::ChatMessage& slot) { slot = m; });
    dom.settle();
    EXPECT_EQ(economy::BRAINROT_ACTIVITY.peek().size(), 7u);
  }
  { TestDom dom(ChatView, props(kDm)); }
  const auto& later = economy::BRAINROT_ACTIVITY.peek();
  ASSERT_EQ(later.size(), 7u);
  // The trailing space in the compared prefix ends the name, so a longer name that starts the same
  // would not pass.
  EXPECT_EQ(later[2].detail.substr(0, 9), "to carol ");
  EXPECT_EQ(later[3].title, "Received a Brainrot");
  EXPECT_EQ(later[4].detail.substr(0, 8), "to erin ");
  EXPECT_EQ(later[5].detail.substr(0, 8), "to dave ");
  EXPECT_EQ(later[6].detail.substr(0, 9), "to frank ");
}

TEST_F(ChatViewEffectsTest, AHandOverIsTakenAndTheDialStartsOnTheHomeCountryUntilPicked) {
  // Two entries, to show that the view takes and erases the one under its own key and leaves the
  // other chat's in place.
  api::PENDING_HANDOVER.set({{kDm, std::string("Group created")}, {"other", std::string("keep")}});
  // With no home country known the dial index stays at 0; it moves to 42 once the country arrives,
  // because nothing was picked yet.
  chat_list::HOME_COUNTRY_INDEX.set(std::nullopt);
  TestDom dom(ChatViewEffectsProbe, props(kDm));
  ChatViewState s = *probed_state;
  EXPECT_EQ(s.handover_notice.peek(), "Group created");
  EXPECT_EQ(api::PENDING_HANDOVER.peek().count(kDm), 0u);
  EXPECT_EQ(api::PENDING_HANDOVER.peek().count("other"), 1u);
  EXPECT_EQ(s.home_menu.dial_index.peek(), 0u);
  chat_list::HOME_COUNTRY_INDEX.set(42u);
  dom.settle();
  EXPECT_EQ(s.home_menu.dial_index.peek(), 42u);
  // The picked flag is what protects the row: the next home country, 43, has to leave index 7
  // alone.
  s.home_menu.dial_picked.set(true);
  s.home_menu.dial_index.set(7);
  chat_list::HOME_COUNTRY_INDEX.set(43u);
  dom.settle();
  EXPECT_EQ(s.home_menu.dial_index.peek(), 7u) << "a picked row stays";
}

// A plain test without the fixture: the walk depends on nothing but its arguments, so it needs no
// account and no view.
TEST(MenuClock, WalkTable) {
  const std::int64_t now = kNowMs;
  // Message times are in whole seconds and the clock in milliseconds, hence the division. 60
  // seconds is inside the two-minute limit and 121 seconds is past it.
  const std::int64_t recent = (now - 60'000) / 1000;
  const std::int64_t old = (now - 121'000) / 1000;
  struct Case {
    const char* name;
    std::vector<wire::ChatMessage> list;
    std::int32_t target;
    bool due;
  };
  // The walk goes from the back of the list. In the fourth case it meets 3, which is recent, then
  // 2, which is old, and stops before it reaches the target 1. A time of 0 is never old, and a
  // target that is not found ends in false.
  const std::vector<Case> cases = {
      {"no menu", {list_message(1, recent)}, -1, false},
      {"a recent target", {list_message(1, recent), list_message(2, recent)}, 1, true},
      {"an old target", {list_message(1, old)}, 1, false},
      {"an older message stops the walk first",
       {list_message(1, recent), list_message(2, old), list_message(3, recent)},
       1,
       false},
      {"a time of 0 is still compared", {list_message(1, 0)}, 1, true},
      {"a time of 0 does not stop the walk", {list_message(1, recent), list_message(2, 0)}, 1, true},
      {"119,999 ms is recent", {list_message(1, (now - 119'000) / 1000)}, 1, true},
      {"the target is not in the list", {list_message(1, recent)}, 5, false},
  };
  for (const auto& c : cases) EXPECT_EQ(menu_clock_due(c.list, c.target, now), c.due) << c.name;
}

TEST_F(ChatViewEffectsTest, MenuClockTicksOnlyWhileTheMenuIsOpenOnARecentMessage) {
  // The clock is observed through the menu: no signal of the view is
  // reachable from here, so the test runs the loop on the effects probe.
  chat_local::save_chat_messages_local(kDm, {list_message(1, kNowMs / 1000)});
  {
    TestDom dom(ChatViewEffectsProbe, props(kDm));
    ChatViewState s = *probed_state;
    const std::int64_t opened = s.clock_ms.peek();
    // Other timers of the view may be pending, so quiet does not mean none at all (-1). The menu
    // clock sleeps 500 ms at a time, so a next timer more than 1000 ms away cannot be its own.
    const auto quiet = [&] {
      return dom.clock().next_timer_in() == -1 || dom.clock().next_timer_in() > 1000;
    };
    dom.advance(1000);
    EXPECT_EQ(s.clock_ms.peek(), opened) << "no menu open";
    EXPECT_TRUE(quiet()) << "nothing wakes with no menu open: " << dom.clock().next_timer_in();
    s.message_menu.menu_target.set(1);
    dom.advance(500);
    // The menu opened 1000 ms after the start and the first tick comes one interval later, at
    // 1500.
    EXPECT_EQ(s.clock_ms.peek(), kNowMs + 1500);
    dom.advance(500);
    EXPECT_EQ(s.clock_ms.peek(), kNowMs + 2000);
    s.message_menu.menu_target.set(-1);
    dom.advance(1000);
    // Closing the menu raises the run number. The loop still wakes from its pending sleep, finds
    // another run and ends without setting the clock.
    EXPECT_EQ(s.clock_ms.peek(), kNowMs + 2000);
    EXPECT_TRUE(quiet()) << "a closed menu stops the clock";
    s.message_menu.menu_target.set(1);
    dom.advance(120'000);
    // The menu opened again at 3000 and ticks every 500 ms. At 119,500 the message is still
    // recent; at 120,000 its age equals the limit, which counts as old, so the loop ends before it
    // writes that time.
    EXPECT_EQ(s.clock_ms.peek(), kNowMs + 119'500) << "the last tick under two minutes";
    EXPECT_TRUE(quiet()) << "a message past two minutes stops the clock";
  }
  probed_state.reset();
  // The view went with the block above, and its tasks are cancelled with it, so a loop still
  // counted here would have outlived its view.
  EXPECT_EQ(veltra::testing::live_task_count(), 0u) << "the loop ends with the view";
}

// A line of the bottom pin's script alone (the place watch reads the same mark).
constexpr std::string_view kBottomPinMark =
    "const pinned = el.getAttribute(\"data-initial-scrolled\") === \"1\"";

TEST_F(ChatViewEffectsTest, TheBottomPinRunsOnOpenAndWhenTheListGrows) {
  chat_local::save_chat_messages_local(kDm, {list_message(1, 10), list_message(2, 20)});
  TestDom dom(ChatViewEffectsProbe, props(kDm));
  ChatViewState s = *probed_state;
  const auto pins = [&] { return scripts_containing(dom, kBottomPinMark); };
  EXPECT_EQ(pins(), 1u) << "first run";
  // The pin does not run, but it still records the new count of 1. That is why growing back to 2
  // further down pins again, although the list had 2 messages at the start.
  s.conversation.messages.set(ChatMessageList{{list_message(1, 10)}});
  dom.settle();
  EXPECT_EQ(pins(), 1u) << "a shrinking list never pins";
  EXPECT_EQ(chat_local::load_cached_chat_messages(kDm)->size(), 1u) << "but is stored";
  s.conversation.messages.set(ChatMessageList{{list_message(3, 30)}});
  dom.settle();
  EXPECT_EQ(pins(), 1u) << "the same count";
  s.conversation.messages.set(ChatMessageList{{list_message(3, 30), list_message(4, 40)}});
  dom.settle();
  EXPECT_EQ(pins(), 2u) << "grown: the page decides whether the reader is near the bottom";
}

// 400 stored messages of kDm, the 100th an hour old: its server id.
std::int64_t store_list_with_an_old_message(std::vector<wire::ChatMessage>& list) {
  // One hour is 3,600,000 ms. The old id belongs to the 100th message, far from the newest rows,
  // so a window at the bottom of the 400 does not show it.
  const std::int64_t old = snowflake_at(kNowMs - 3'600'000);
  for (std::uint32_t i = 1; i <= 400; ++i)
    list.push_back(list_message(i, i, "", i == 100 ? old : snowflake_at(kNowMs, i)));
  chat_local::save_chat_messages_local(kDm, list);
  return old;
}

TEST_F(ChatViewEffectsTest, AFocusedMessageIsBroughtIntoViewInsteadOfPinning) {
  std::vector<wire::ChatMessage> list;
  const std::int64_t target = store_list_with_an_old_message(list);
  ChatViewProps p = props(kDm);
  p.focus_message_id = static_cast<std::uint64_t>(target);
  TestDom dom(ChatViewEffectsProbe, p);
  ChatViewState s = *probed_state;
  // The target and fifty rows on each side make 101. The target is the 100th message, so the
  // window ends at the 150th.
  EXPECT_EQ(s.render_window.peek(), (RowWindow{101, 150u}))
      << "fifty rows each side, the newest out of the page";
  EXPECT_EQ(scripts_containing(dom, "const targetId = \"" + std::to_string(target) + "\""), 1u);
  EXPECT_EQ(scripts_containing(dom, kBottomPinMark), 0u) << "no pin";
  // Setting the list again reruns both target effects; the reached flag set by the first scroll
  // stops them from moving the reader again.
  s.conversation.messages.set(ChatMessageList{list});
  dom.settle();
  EXPECT_EQ(scripts_containing(dom, "const targetId"), 1u) << "scrolled once";

  probed_state.reset();
  ChatViewProps missing = props(kDm);
  // An id that is in no message: the target effects find no index and return, so the window keeps
  // its default and nothing is scrolled.
  missing.focus_message_id = 12345678901234ULL;
  TestDom other(ChatViewEffectsProbe, missing);
  EXPECT_EQ(probed_state->render_window.peek(), RowWindow{});
  EXPECT_EQ(scripts_containing(other, "const targetId"), 0u);
}

// A search hit picked in the open chat brings its row into the rendered
// window and scrolls to it, again each time it is picked; a hit in another
// channel is a jump to that channel.
TEST_F(ChatViewEffectsTest, ASearchHitIsScrolledToEachTimeItIsPicked) {
  std::vector<wire::ChatMessage> list;
  const std::int64_t hit = store_list_with_an_old_message(list);
  TestDom dom(ChatViewEffectsProbe, props(kDm));
  ChatViewState s = *probed_state;
  const std::string scroll = "const targetId = \"" + std::to_string(hit) + "\"";
  ASSERT_EQ(scripts_containing(dom, scroll), 0u);
  // In the second round the window already shows the row, so the new script proves that picking
  // the hit again starts a fresh scroll instead of being held back by the reached flag.
  for (std::size_t picked = 1; picked <= 2; ++picked) {
    open_search_hit(s, kDm, kDm, static_cast<std::uint64_t>(hit));
    dom.settle();
    EXPECT_EQ(s.render_window.peek(), (RowWindow{101, 150u})) << picked;
    EXPECT_EQ(scripts_containing(dom, scroll), picked);
  }
  open_search_hit(s, kDm, "chan-b", 777);
  EXPECT_EQ(s.jump_target.peek(), (message_row::JumpTarget{"chan-b", "chan-b", 777}));
  // Still the two scrolls from before: a hit in another channel sets the jump target and leaves
  // this list where it is.
  EXPECT_EQ(scripts_containing(dom, "const targetId"), 2u);
}

TEST_F(ChatViewEffectsTest, TheHomePinConsumesTheStoredOffset) {
  // The offset must be stored before the mount, since the Home pin reads it on its first run and
  // takes it out of the store.
  home_scroll::save_home_scroll_return(-1);
  {
    TestDom dom(ChatView, props("home"));
    EXPECT_EQ(scripts_containing(dom, "const savedOffset = -1.0;"), 1u);
    EXPECT_FALSE(home_scroll::load_home_scroll_return()) << "removed before the scroll";
  }
  TestDom dom(ChatView, props("home"));
  EXPECT_EQ(scripts_containing(dom, "const savedOffset = null;"), 1u)
      << "the second arrival pins to the bottom";
}

}  // namespace
}  // namespace tavik::chat_view
