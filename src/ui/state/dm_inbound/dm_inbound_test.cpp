#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client_store/pending_writes.h"
#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/chat_open/self_account.h"
#include "src/ui/state/dm_inbound/accept_inbound_dm.h"
#include "src/ui/state/dm_inbound/dm_inbound_services.h"
#include "src/ui/state/dm_inbound/record_inbound_dm_message.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "src/ui/state/user_state_sync/user_state_push.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::dm_inbound {
namespace {

using inbound_dm_records::INBOUND_DM_MESSAGES;
using inbound_dm_records::RECEIVED_DM_CHANNELS;
using inbound_dm_records::ReceivedDmRecord;

// kRoom and kProvisional name the same pair of accounts, 7 and 9, and differ only in the prefix;
// kOtherRoom shares just account 7. A move between the first two is thus a change of chat id for
// one peer.
constexpr const char* kRoom = "app-dm:tavikaccountid7-tavikaccountid9";
constexpr const char* kProvisional = "app-id-dm:tavikaccountid7-tavikaccountid9";
constexpr const char* kOtherRoom = "app-dm:tavikaccountid7-tavikaccountid8";

void install_chat_opening() {
  set_dm_inbound_services({.is_self_account = chat_open::is_self_account,
                           .lookup_dm_peer_account_number = chat_open::lookup_dm_peer_account_number});
}

// The discovery method is fixed at "username", so an expectation with another one has to set it
// afterwards. The handle is copied into the title before it is moved into the label; the other
// order would leave the title without it.
ReceivedDmRecord entry(std::string chat, std::string handle, std::int64_t first, std::int64_t last,
                       std::string body, std::int64_t id) {
  ReceivedDmRecord r;
  r.set_chat_id(std::move(chat));
  r.set_title(handle);
  r.set_discovery_method("username");
  r.set_handle_label(std::move(handle));
  r.set_first_seen_ts(first);
  r.set_last_seen_ts(last);
  r.set_last_body(std::move(body));
  r.set_last_msg_id(id);
  return r;
}

// A chat with nothing cached gives an empty list, the same as one cached empty.
std::vector<std::string> texts(std::string_view chat) {
  std::vector<std::string> out;
  for (const auto& m : chat_local::load_cached_chat_messages(chat).value_or(std::vector<wire::ChatMessage>{}))
    out.push_back(m.text());
  return out;
}

void cache(std::string_view chat, std::initializer_list<const char*> list) {
  std::vector<wire::ChatMessage> messages;
  for (const char* text : list) messages.emplace_back().set_text(text);
  chat_local::save_chat_messages_local(chat, std::move(messages));
}

// Reduces the log to text and receive time in list order, so one comparison shows which deliveries
// were kept and the second each was given.
std::vector<std::pair<std::string, std::int64_t>> inbound() {
  std::vector<std::pair<std::string, std::int64_t>> out;
  for (const auto& m : INBOUND_DM_MESSAGES.peek()) out.emplace_back(m.body(), m.received_ts());
  return out;
}

// The lists, the store and the callbacks are global, so they are reset on both sides of a test to
// keep one test's records out of the next.
class InboundDm : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    install_chat_opening();
  }
  void TearDown() override {
    set_dm_inbound_services({});
    app_client_store::testing::start_fresh_account();
  }
  // Whole seconds, truncated as in the code under test, so an expected time matches exactly while
  // the clock stands still.
  std::int64_t now() { return clock_.wall_clock_unix_ms() / 1000; }

  veltra::testing::VirtualClock clock_;
};

// The second call differs in chat, sender and text but carries id 42 again: the id alone decides,
// and the first entry's fields stay as they were.
TEST_F(InboundDm, AMessageIdIsRecordedOnceInWhateverChat) {
  record_inbound_dm_message(kRoom, "@nine", "nine", "username", "hello", 42);
  record_inbound_dm_message(kOtherRoom, "@eight", "eight", "username", "other text", 42);
  ASSERT_EQ(INBOUND_DM_MESSAGES.peek().size(), 1u);
  const wire::InboundDmMessage& m = INBOUND_DM_MESSAGES.peek()[0];
  EXPECT_EQ(m.chat_id(), kRoom);
  EXPECT_EQ(m.sender_handle(), "@nine");
  EXPECT_EQ(m.sender_username(), "nine");
  EXPECT_EQ(m.discovery_method(), "username");
  EXPECT_EQ(m.msg_id(), 42);
  EXPECT_EQ(m.received_ts(), now());
  EXPECT_EQ(inbound_dm_records::init_inbound_dm_messages_signal().size(), 1u) << "saved";
}

// With the first "yo" at second s, the repeat at s + 1 is dropped and the one at s + 2 is kept,
// since the window's bounds are exclusive. The dropped repeat leaves no entry, so it doesn't
// stretch the window; had it been stored, the message at s + 2 would count as its duplicate.
TEST_F(InboundDm, IdlessRepeatsWithinTwoSecondsAreOneDelivery) {
  const std::int64_t start = now();
  record_inbound_dm_message(kRoom, "@nine", "nine", "username", "yo", 0);
  clock_.advance(1'000);
  record_inbound_dm_message(kRoom, "@nine", "nine", "username", "yo", 0);         // 1 s later: the same
  record_inbound_dm_message(kOtherRoom, "@eight", "eight", "username", "yo", 0);  // another chat
  record_inbound_dm_message(kRoom, "@nine", "nine", "username", "yo!", 0);        // another body
  clock_.advance(1'000);
  record_inbound_dm_message(kRoom, "@nine", "nine", "username", "yo", 0);  // 2 s after the first
  EXPECT_EQ(inbound(), (std::vector<std::pair<std::string, std::int64_t>>{
                           {"yo", start}, {"yo", start + 1}, {"yo!", start + 1}, {"yo", start + 2}}));

  // A time stored by another device lies ahead: the window looks both ways.
  INBOUND_DM_MESSAGES.with_mut([&](inbound_dm_records::InboundDmMessages& list) {
    list.back().set_body("ahead");
    list.back().set_received_ts(now() + 1);
  });
  // The stored time, now + 1, lies between now - 2 and now + 2, so this call is dropped and the
  // count stays at 4.
  record_inbound_dm_message(kRoom, "@nine", "nine", "username", "ahead", 0);
  EXPECT_EQ(INBOUND_DM_MESSAGES.peek().size(), 4u);
}

TEST_F(InboundDm, EmptyAndAuditBodiesAreNeverRecorded) {
  record_inbound_dm_message(kRoom, "@nine", "nine", "username", "", 7);
  record_inbound_dm_message(kRoom, "@nine", "nine", "username", "[chat-audit] Nine found you by username", 8);
  EXPECT_TRUE(INBOUND_DM_MESSAGES.peek().empty());
  // No value under the key means that the early return comes before the save as well as before the
  // append.
  EXPECT_EQ(app_client_store::detail::find_bytes(inbound_dm_records::kInboundDmMessagesKey), nullptr);
}

// Ids 1 to 2,000 fill the list to its cap, and 9,999 is none of them, so the new message isn't
// taken for a duplicate. It makes 2,001 entries, one is erased from the front, and "old 2" becomes
// the oldest.
TEST_F(InboundDm, TheTwoThousandAndFirstMessageDropsTheOldest) {
  INBOUND_DM_MESSAGES.with_mut([](inbound_dm_records::InboundDmMessages& list) {
    for (int i = 1; i <= 2'000; ++i) {
      auto& m = list.emplace_back();
      m.set_chat_id(kRoom);
      m.set_body("old " + std::to_string(i));
      m.set_msg_id(i);
    }
  });
  record_inbound_dm_message(kRoom, "@nine", "nine", "username", "new", 9'999);
  const auto stored = inbound_dm_records::init_inbound_dm_messages_signal();
  for (const auto* list : {&INBOUND_DM_MESSAGES.peek(), &stored}) {
    ASSERT_EQ(list->size(), 2'000u);
    EXPECT_EQ(list->front().body(), "old 2");
    EXPECT_EQ(list->back().body(), "new");
  }
}

// The room's stored peer number equals the signed-in account's, 7, so the self check has to return
// before either list is touched or saved.
TEST_F(InboundDm, AMessageFromTheOwnAccountChangesNothing) {
  api::MeResp me;
  me.set_tavikaccountid("tavikaccountid7");
  app_client_store::set_value(local_store::kMeCacheKey, me);
  chat_open::remember_dm_peer_account_number(kRoom, 7);  // the notes of another device
  accept_inbound_dm(kRoom, "@seven", "username", "note to self", 5);
  EXPECT_TRUE(INBOUND_DM_MESSAGES.peek().empty());
  EXPECT_TRUE(RECEIVED_DM_CHANNELS.peek().empty());
  EXPECT_EQ(app_client_store::detail::find_bytes(inbound_dm_records::kReceivedDmChannelsKey), nullptr);
}

TEST_F(InboundDm, ASecondMessageMovesOnlyTheLastContact) {
  user_state_sync::USER_STATE_HYDRATED.set(true);
  const std::size_t pushes = user_state_sync::testing::user_state_pushes_due();
  const std::int64_t first = now();
  accept_inbound_dm(kRoom, "@nine", "username", "hello", 11);
  EXPECT_EQ(RECEIVED_DM_CHANNELS.peek(), std::vector{entry(kRoom, "@nine", first, first, "hello", 11)});
  ASSERT_EQ(INBOUND_DM_MESSAGES.peek().size(), 1u);
  EXPECT_EQ(INBOUND_DM_MESSAGES.peek()[0].sender_username(), "nine") << "the handle without its @";
  // The message log and the received list each ask for a push on this one message; once the delay
  // has run, the two requests count as one.
  clock_.advance(user_state_sync::kUserStatePushDelayMs);
  EXPECT_EQ(user_state_sync::testing::user_state_pushes_due(), pushes + 1);

  clock_.advance(5'000);
  // The changed discovery method isn't taken over: an existing entry takes only time, text and id.
  // The push delay was added to the clock as well, so first + 5 holds only while that delay
  // doesn't carry the truncated time into another second.
  accept_inbound_dm(kRoom, "@nine", "opaque-dm", "again", 12);
  EXPECT_EQ(RECEIVED_DM_CHANNELS.peek(), std::vector{entry(kRoom, "@nine", first, first + 5, "again", 12)});

  // An empty body (chat opening) records no message and keeps the last text,
  // yet counts as contact; an audit line changes nothing.
  clock_.advance(5'000);
  accept_inbound_dm(kRoom, "@nine", "username", "", 0);
  accept_inbound_dm(kRoom, "@nine", "username", "[chat-audit] Nine found you by username", 13);
  // At first + 15 an audit line that counted as contact would move the last-seen time, so the
  // expected first + 10 proves that it doesn't.
  clock_.advance(5'000);
  accept_inbound_dm(kRoom, "@nine", "username", "[chat-audit] Nine found you by username", 14);
  EXPECT_EQ(RECEIVED_DM_CHANNELS.peek(), std::vector{entry(kRoom, "@nine", first, first + 10, "again", 12)});
  EXPECT_EQ(INBOUND_DM_MESSAGES.peek().size(), 2u);
  veltra::reset_all_global_signals();  // what the next start reads
  EXPECT_EQ(RECEIVED_DM_CHANNELS.peek(), std::vector{entry(kRoom, "@nine", first, first + 10, "again", 12)});
}

TEST_F(InboundDm, EveryMessageStoresTheReceivedListAndTheStoredBytesFollowTheLists) {
  accept_inbound_dm(kRoom, "@nine", "username", "hello", 11);
  // Takes out the writes left by the first delivery, so that the key found below can only come
  // from the second.
  app_client_store::take_pending_writes();
  // The same delivery in the same second changes no entry; the list is
  // stored again all the same.
  accept_inbound_dm(kRoom, "@nine", "username", "hello", 11);
  // The log drops the repeat of id 11, and the entry's time, text and id are already equal, so the
  // change reports false and the separate deferred write is what puts the key here.
  EXPECT_TRUE(app_client_store::pending_writes().contains(inbound_dm_records::kReceivedDmChannelsKey));
  clock_.advance(1'000);
  accept_inbound_dm(kRoom, "@nine", "username", "later", 12);
  EXPECT_EQ(inbound_dm_records::init_received_dm_channels_signal(), RECEIVED_DM_CHANNELS.peek());
  const auto stored = inbound_dm_records::init_inbound_dm_messages_signal();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored.back().body(), "later");
}

// No entry has the room's id, so the sender is found by handle. The entry keeps its first contact,
// 100, and takes the room's id. Cached messages are copied rather than moved, which is why the
// provisional chat still holds "a" and "b" in both cases.
TEST_F(InboundDm, ASenderKnownUnderAProvisionalChatMovesToTheRoom) {
  struct Case {
    const char* what;
    bool room_has_messages;
    std::vector<std::string> room_messages;
  } cases[] = {
      {"the room has none: the messages follow", false, {"a", "b"}},
      {"the room has its own: they stay", true, {"mine"}},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so each needs its own wipe to start without the chats cached by
    // the one before.
    app_client_store::testing::start_fresh_account();
    RECEIVED_DM_CHANNELS.set({entry(kProvisional, "@nine", 100, 200, "before", 0)});
    cache(kProvisional, {"a", "b"});
    if (c.room_has_messages) cache(kRoom, {"mine"});
    accept_inbound_dm(kRoom, "@nine", "username", "hello", 3);
    ReceivedDmRecord moved = entry(kRoom, "@nine", 100, now(), "hello", 3);
    EXPECT_EQ(RECEIVED_DM_CHANNELS.peek(), std::vector{moved}) << c.what;
    EXPECT_EQ(texts(kRoom), c.room_messages) << c.what;
    EXPECT_EQ(texts(kProvisional), (std::vector<std::string>{"a", "b"})) << c.what;
  }
}

// The entry with this handle already has a resolved chat id, so only its last contact changes: it
// keeps that id, no messages are copied, and kRoom gets no entry of its own.
TEST_F(InboundDm, AHandleOfAnotherRoomUpdatesThatRoomsEntry) {
  RECEIVED_DM_CHANNELS.set({entry(kOtherRoom, "@nine", 100, 200, "before", 1)});
  cache(kOtherRoom, {"x"});
  accept_inbound_dm(kRoom, "@nine", "username", "hello", 3);
  EXPECT_EQ(RECEIVED_DM_CHANNELS.peek(), std::vector{entry(kOtherRoom, "@nine", 100, now(), "hello", 3)});
  EXPECT_TRUE(texts(kRoom).empty()) << "a resolved chat keeps its messages to itself";

  // Without a handle no earlier entry can be the sender's.
  accept_inbound_dm(kProvisional, "", "opaque-dm", "not a room", 4);
  accept_inbound_dm("app-dm:tavikaccountid9-tavikaccountid7", "", "opaque-dm", "ids out of order", 5);
  EXPECT_EQ(RECEIVED_DM_CHANNELS.peek().size(), 1u) << "neither is a resolved DM chat id";
  // An empty handle skips the search by sender, and the only entry belongs to kOtherRoom, so a
  // second one is appended with an empty title and label.
  accept_inbound_dm(kRoom, "", "opaque-dm", "hi", 6);
  ASSERT_EQ(RECEIVED_DM_CHANNELS.peek().size(), 2u);
  ReceivedDmRecord opaque = entry(kRoom, "", now(), now(), "hi", 6);
  opaque.set_discovery_method("opaque-dm");
  EXPECT_EQ(RECEIVED_DM_CHANNELS.peek()[1], opaque);
}

class InboundDmResolve : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    sign_in(kOwnToken);
    install_chat_opening();
  }
  void TearDown() override {
    veltra::testing::run_until_idle();
    set_dm_inbound_services({});
    StandInTest::TearDown();
  }
  static nlohmann::json resolves() { return stand_in().requests("chat_api", "/v1/dm/resolve"); }
};

// Only the first call both adds an entry and finds a number. The second meets the existing entry,
// and the third adds one for a chat without a stored number.
TEST_F(InboundDmResolve, ANewChatResolvesItsPeerOnceByAccountKey) {
  chat_open::remember_dm_peer_account_number(kRoom, 9);
  accept_inbound_dm(kRoom, "@nine", "username", "hello", 1);
  accept_inbound_dm(kRoom, "@nine", "username", "again", 2);
  accept_inbound_dm(kOtherRoom, "@eight", "username", "no number stored", 3);
  ASSERT_TRUE(veltra::testing::run_until([] { return resolves().size() == 1; }));
  // The wait above ends as soon as one request is there; running on until idle and counting again
  // shows that no second one follows.
  veltra::testing::run_until_idle();
  ASSERT_EQ(resolves().size(), 1u);
  EXPECT_NE(resolves()[0].at("body_text").get<std::string>().find("tavikaccountid9"), std::string::npos);
  EXPECT_EQ(RECEIVED_DM_CHANNELS.peek().size(), 2u);
}

}  // namespace
}  // namespace tavik::dm_inbound
