
#include "src/ui/chat_view/conversation/conversation.h"
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/call_runtime/live_messages/live_messages.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/chat_local_flush.h"
#include "src/ui/chat_messages_api/local_message_body.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_view/conversation/open_conversation.h"
#include "src/ui/chat_view/conversation/send_settle.h"
#include "src/ui/chat_view/conversation/testing/realtime_item.h"
#include "src/ui/chat_view/conversation/testing/snowflake_at.h"
#include "src/ui/chat_view/conversation/testing/stored_opening.h"
#include "src/ui/chat_view/history_sync/message_reconcile.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/hooks.h"

namespace tavik::conversation {
namespace {

using chat_view::testing::realtime_item;
using chat_view::testing::snowflake_at;
using local_store::testing::sign_in_as;

constexpr const char* kOwn = "tavikaccountid1";
constexpr const char* kPeer = "tavikaccountid7";
constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";
constexpr const char* kChannel = "0000000a-0000-4000-8000-000000000001";
// The virtual wall clock's start, 2026-01-01T00:00:00Z.
constexpr std::int64_t kNowMs = 1767225600000;

std::optional<Conversation> g_open;

// A view of `chat`: it opens the chat from its stored list.
veltra::Element OpenChat(const std::string& chat) {
  g_open = use_conversation(testing::stored_opening(chat));
  return veltra::empty();
}

// The same view with the conversation's own effects, as the chat view runs them.
veltra::Element OpenChatWithEffects(const std::string& chat) {
  g_open = use_conversation(testing::stored_opening(chat));
  use_open_conversation(
      *g_open, {.window = {veltra::use_signal(chat_view::RowWindow{}),
                           veltra::use_signal(std::optional<std::pair<std::string, std::int64_t>>())},
                .focus_message_id = std::nullopt,
                .trace = {},
                .older_taken = {},
                .older_waits = {}});
  return veltra::empty();
}

std::vector<std::string> texts(const std::vector<wire::ChatMessage>& list) {
  std::vector<std::string> out;
  for (const auto& m : list) out.push_back(m.text());
  return out;
}

std::vector<std::string> stored_texts(const std::string& chat) {
  return texts(chat_local::load_cached_chat_messages(chat).value_or(std::vector<wire::ChatMessage>{}));
}

std::int64_t last_opened_ms(const std::string& chat) {
  const auto stamp = app_client_store::get_value<store::I64Value>(local_store::last_opened_key(chat));
  return stamp ? stamp->value() : 0;
}

void deliver(const std::string& chat, const wire::ChatMessage& m) {
  call_runtime::push_live_message(chat, [&](wire::ChatMessage& slot) { slot = m; });
  merge_live(chat);
}

class ConversationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tasks_at_start_ = veltra::testing::live_task_count();
    app_client_store::testing::start_fresh_account();
    sign_in_as(kOwn);
  }
  void TearDown() override {
    g_open.reset();
    // A read report the open view started runs here, under this test's
    // account, not in the next test under another's.
    EXPECT_TRUE(veltra::testing::run_until([this] {
      return veltra::testing::live_task_count() <= tasks_at_start_;
    })) << "a background task outlived the test";
    app_client_store::testing::start_fresh_account();
  }
  veltra::testing::VirtualClock clock_;
  std::size_t tasks_at_start_ = 0;
};

// No view shows the chat: what comes in is merged into its stored list,
// once, unread, an own echo settling its record; a view opened later shows
// it from the store.
// Every composer path shows its record through append_outgoing: in the open
// list with a fresh id and its send's start, else in the chat's stored list
// past its highest id, else nowhere.
TEST_F(ConversationTest, AnOutgoingRecordJoinsTheOpenListOrTheStoredOneOrNothing) {
  const std::string chat(kDm);
  wire::ChatMessage stored_one = realtime_item(1, kPeer, "stored");
  stored_one.set_id(41);
  chat_local::save_chat_messages_local(chat, {stored_one});
  {
    veltra::testing::TestDom view(OpenChat, chat);
    const std::uint32_t first =
        append_outgoing(*g_open, chat, optimistic_record(0, "one", {}, "n1", kNowMs), kNowMs);
    const std::uint32_t quiet =
        append_outgoing(*g_open, chat, optimistic_record(0, "two", {}, "n2", kNowMs), kNowMs + 5, false);
    EXPECT_EQ(first, 42u);
    EXPECT_EQ(quiet, 43u);
    EXPECT_EQ(texts(g_open->messages.peek().items), (std::vector<std::string>{"stored", "one", "two"}));
    EXPECT_EQ(g_open->send_started_ms.peek(), (std::map<std::uint32_t, std::int64_t>{{42, kNowMs}}));
    // The open list is the view's to store.
    EXPECT_EQ(stored_texts(chat), (std::vector<std::string>{"stored"}));
  }
  // The view is gone: the stored list takes the record; without a chat, nothing does.
  ASSERT_FALSE(g_open->messages.alive());
  EXPECT_EQ(append_outgoing(*g_open, chat, optimistic_record(0, "late", {}, "n3", kNowMs), kNowMs), 42u);
  EXPECT_EQ(stored_texts(chat), (std::vector<std::string>{"stored", "late"}));
  EXPECT_EQ(append_outgoing(*g_open, {}, optimistic_record(0, "nowhere", {}, "n4", kNowMs), kNowMs), 0u);
  EXPECT_EQ(stored_texts(chat), (std::vector<std::string>{"stored", "late"}));
}

// The service may file a message of someone else's before ours: once our
// send is accepted its row stands where the service put it, in the open
// list and, after the view went, in the stored list; so does one that the
// outbox sent (settled by its nonce alone).
TEST_F(ConversationTest, AnAcceptedSendTakesItsPlaceInTheServicesOrder) {
  const std::string chat(kDm);
  {
    veltra::testing::TestDom view(OpenChat, chat);
    const std::uint32_t mine =
        append_outgoing(*g_open, chat, optimistic_record(0, "mine", {}, "n1", kNowMs), kNowMs);
    append_outgoing(*g_open, chat, optimistic_record(0, "queued", {}, "n0", kNowMs), kNowMs);
    deliver(chat, realtime_item(snowflake_at(kNowMs + 1000), kPeer, "theirs"));
    EXPECT_EQ(texts(g_open->messages.peek().items), (std::vector<std::string>{"mine", "queued", "theirs"}));
    settle_accepted_send(*g_open, {chat, mine, "n1", {}}, chat, snowflake_at(kNowMs + 3000));
    EXPECT_EQ(texts(g_open->messages.peek().items), (std::vector<std::string>{"queued", "theirs", "mine"}));
    settle_accepted_elsewhere(chat, chat, "n0", snowflake_at(kNowMs + 3500), "queued");
    EXPECT_EQ(texts(g_open->messages.peek().items), (std::vector<std::string>{"theirs", "mine", "queued"}));
    EXPECT_EQ(stored_texts(chat), (std::vector<std::string>{"theirs", "mine", "queued"}));
  }
  ASSERT_FALSE(g_open->messages.alive());
  const std::uint32_t late =
      append_outgoing(*g_open, chat, optimistic_record(0, "late", {}, "n2", kNowMs + 4000), kNowMs + 4000);
  deliver(chat, realtime_item(snowflake_at(kNowMs + 5000), kPeer, "later"));
  append_outgoing(*g_open, chat, optimistic_record(0, "drained", {}, "n3", kNowMs + 4000), kNowMs + 4000);
  EXPECT_EQ(stored_texts(chat),
            (std::vector<std::string>{"theirs", "mine", "queued", "late", "later", "drained"}));
  settle_accepted_send(*g_open, {chat, late, "n2", {}}, chat, snowflake_at(kNowMs + 6000));
  // What the outbox sent (an upload's file in its placeholder's place) is what the record keeps.
  settle_accepted_elsewhere(chat, chat, "n3", snowflake_at(kNowMs + 7000), "drained, as sent");
  EXPECT_EQ(stored_texts(chat),
            (std::vector<std::string>{"theirs", "mine", "queued", "later", "late", "drained, as sent"}));
  const auto stored = chat_local::load_cached_chat_messages(chat).value_or(std::vector<wire::ChatMessage>{});
  EXPECT_EQ(stored.back().server_message_id(), snowflake_at(kNowMs + 7000));
  EXPECT_EQ(stored.back().sent_at_ts(), (kNowMs + 7000) / 1000);
  // The chat list's refresh the second settle asked for is due on the clock.
  clock_.advance(1000);
}

// A voice note's or an upload's record is rewritten or taken back where it
// lives: in the open list (stored only when a chat is named), else in the
// stored list; a peer's message with the same nonce is left alone.
TEST_F(ConversationTest, AnOutgoingRecordIsRewrittenOrRemovedWhereItLives) {
  const std::string chat(kDm);
  wire::ChatMessage peer = realtime_item(1, kPeer, "peer", "n1");
  peer.set_id(1);
  const auto start = [&] {
    chat_local::save_chat_messages_local(chat, {peer, optimistic_record(2, "[pending]", {}, "n1", kNowMs),
                                                optimistic_record(3, "kept", {}, "n2", kNowMs)});
  };
  using Texts = std::vector<std::string>;
  {
    start();
    veltra::testing::TestDom view(OpenChat, chat);
    set_outgoing_texts(*g_open, {}, {{"n1", "[voice:done]"}, {"n9", "nobody"}});
    EXPECT_EQ(texts(g_open->messages.peek().items), (Texts{"peer", "[voice:done]", "kept"}));
    EXPECT_EQ(stored_texts(chat), (Texts{"peer", "[pending]", "kept"})) << "no chat named: not stored here";
    set_outgoing_texts(*g_open, chat, {{"n2", "changed"}});
    EXPECT_EQ(stored_texts(chat), (Texts{"peer", "[voice:done]", "changed"}));
    remove_outgoing(*g_open, chat, "n1");
    EXPECT_EQ(texts(g_open->messages.peek().items), (Texts{"peer", "changed"}));
  }
  // The view is gone: the stored list is written, unless no chat is named.
  start();
  set_outgoing_texts(*g_open, {}, {{"n1", "lost"}});
  remove_outgoing(*g_open, {}, "n2");
  EXPECT_EQ(stored_texts(chat), (Texts{"peer", "[pending]", "kept"}));
  set_outgoing_texts(*g_open, chat, {{"n1", "[voice:done]"}});
  remove_outgoing(*g_open, chat, "n2");
  EXPECT_EQ(stored_texts(chat), (Texts{"peer", "[voice:done]"}));
}

// A held message its user removes leaves the outbox and the list, open and
// stored; one the service has is not the user's to remove this way.
TEST_F(ConversationTest, AnUnsentMessageRemovedLeavesTheOutboxAndTheList) {
  const std::string chat(kDm);
  wire::ChatMessage held = optimistic_record(2, "doomed", {}, "n1", kNowMs);
  api::mark_send_failure(held, "Server error (HTTP 500)");
  wire::ChatMessage sent = optimistic_record(3, "went", {}, "n2", kNowMs);
  sent.set_server_message_id(snowflake_at(kNowMs));
  chat_local::save_chat_messages_local(chat, {held, sent});
  store::OutboxEntry entry;
  entry.set_nonce("n1");
  entry.set_channel_id(chat);
  entry.set_body("doomed");
  entry.set_held(true);
  api::outbox_add(entry);

  veltra::testing::TestDom view(OpenChat, chat);
  remove_unsent(*g_open, 3);
  remove_unsent(*g_open, 2);
  EXPECT_EQ(texts(g_open->messages.peek().items), std::vector<std::string>{"went"});
  EXPECT_EQ(stored_texts(chat), std::vector<std::string>{"went"});
  EXPECT_FALSE(api::outbox_has("n1"));
}

// A request changes a message through the conversation: a local delete and
// the restore of its copy (after a refusal) leave the list as it was, in the
// open list (stored, unless told not to) or, the view gone, in the stored
// one; a record no message matches by local id and server id changes nothing.
TEST_F(ConversationTest, AMessageReplacedAndPutBackLeavesTheListAsItWas) {
  const std::string chat(kDm);
  wire::ChatMessage first = realtime_item(snowflake_at(kNowMs - 60'000, 1), kPeer, "one");
  first.set_id(1);
  first.add_reactions()->set_emoji("\U0001F44D");
  wire::ChatMessage second = realtime_item(snowflake_at(kNowMs - 30'000, 2), kOwn, "two");
  second.set_id(2);
  const std::vector<wire::ChatMessage> before{first, second};
  const std::string gone(history_sync::kDeletedMessageText);
  using Texts = std::vector<std::string>;
  chat_local::save_chat_messages_local(chat, before);
  {
    veltra::testing::TestDom view(OpenChat, chat);
    const std::optional<wire::ChatMessage> copy = open_message(*g_open, 1);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(open_message(*g_open, 9));
    wire::ChatMessage deleted = *copy;
    history_sync::show_deleted(deleted);

    EXPECT_TRUE(replace_message(*g_open, chat, deleted, false));
    EXPECT_EQ(texts(g_open->messages.peek().items), (Texts{gone, "two"}));
    EXPECT_EQ(stored_texts(chat), (Texts{"one", "two"})) << "not stored when told not to";
    EXPECT_TRUE(replace_message(*g_open, chat, deleted));
    EXPECT_EQ(stored_texts(chat), (Texts{gone, "two"}));
    EXPECT_TRUE(replace_message(*g_open, chat, *copy));
    EXPECT_TRUE(same_messages(g_open->messages.peek().items, before));
    EXPECT_TRUE(same_messages(*chat_local::load_cached_chat_messages(chat), before));

    // Matched by local id and server id both.
    wire::ChatMessage other_server_id = deleted;
    other_server_id.set_server_message_id(first.server_message_id() + 1);
    wire::ChatMessage other_id = deleted;
    other_id.set_id(7);
    EXPECT_FALSE(replace_message(*g_open, chat, other_server_id));
    EXPECT_FALSE(replace_message(*g_open, chat, other_id));
    EXPECT_TRUE(same_messages(g_open->messages.peek().items, before));
  }
  // The view is gone: the stored list takes the change and its undoing.
  ASSERT_FALSE(open_message(*g_open, 1));
  wire::ChatMessage deleted = first;
  history_sync::show_deleted(deleted);
  EXPECT_TRUE(replace_message(*g_open, chat, deleted));
  EXPECT_EQ(stored_texts(chat), (Texts{gone, "two"}));
  EXPECT_TRUE(replace_message(*g_open, chat, first));
  EXPECT_TRUE(same_messages(*chat_local::load_cached_chat_messages(chat), before));
  EXPECT_FALSE(replace_message(*g_open, "app-dm:nobody", first)) << "no stored list";
}

// The list the parent screen holds ("home"'s) becomes the open one only
// when it differs, field for field.
TEST_F(ConversationTest, AGivenListReplacesTheShownOneOnlyWhenItDiffers) {
  wire::ChatMessage line = realtime_item(snowflake_at(kNowMs, 1), kPeer, "a line");
  line.set_id(1);
  wire::ChatMessage edited = line;
  edited.set_text("another line");
  wire::ChatMessage reacted = line;
  reacted.add_reactions()->set_emoji("\U0001F44D");
  struct Case {
    const char* name;
    std::vector<wire::ChatMessage> given;
    bool shown;
  };
  const std::vector<Case> cases{
      {"the same messages in another list", {line}, false},
      {"a text changed", {edited}, true},
      {"a reaction added", {reacted}, true},
      {"one more", {line, edited}, true},
      {"none", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chat_local::save_chat_messages_local(kDm, {line});
    veltra::testing::TestDom view(OpenChat, std::string(kDm));
    const std::uint64_t changes = g_open->messages.changes();
    EXPECT_EQ(show_given_list(*g_open, ChatMessageList{c.given}), c.shown);
    EXPECT_TRUE(same_messages(g_open->messages.peek().items, c.given));
    EXPECT_EQ(g_open->messages.changes() != changes, c.shown) << "the view is told only of a new list";
  }
}

// The open conversation marks what its user saw: the highest local id as
// the chat's last-seen mark while open, the chat as opened when the view
// goes; a view that outlives its account writes nothing into the next one's.
TEST_F(ConversationTest, TheOpenChatIsMarkedSeenAndOpenedOnCloseForItsOwnAccountOnly) {
  const std::string chat(kDm);
  const auto local = [](std::uint32_t id) {
    wire::ChatMessage m = realtime_item(0, kPeer, "m" + std::to_string(id));
    m.clear_server_message_id();
    m.set_id(id);
    return m;
  };
  for (const bool account_changed : {false, true}) {
    SCOPED_TRACE(account_changed);
    app_client_store::testing::start_fresh_account();
    sign_in_as(kOwn);
    chat_local::save_chat_messages_local(chat, {local(7), local(3)});
    {
      veltra::testing::TestDom view(OpenChatWithEffects, chat);
      view.settle();
      const auto mark = app_client_store::get_value<store::I64Value>(local_store::last_seen_key(chat));
      ASSERT_TRUE(mark);
      EXPECT_EQ(mark->value(), 7);
      EXPECT_EQ(last_opened_ms(chat), 0);
      if (account_changed) {
        app_client_store::testing::start_fresh_account();
        sign_in_as(kPeer);
      }
    }
    EXPECT_EQ(last_opened_ms(chat), account_changed ? 0 : kNowMs);
  }
}

TEST_F(ConversationTest, ALiveMessageToAChatNoViewShowsIsStoredUnreadAndShownOnOpening) {
  for (const std::string& chat : {std::string(kDm), std::string(kChannel)}) {
    SCOPED_TRACE(chat);
    wire::ChatMessage unsent;
    unsent.set_id(1);
    unsent.set_text("on its way");
    unsent.set_is_outgoing(true);
    unsent.set_client_nonce("n1");
    unsent.set_sent_at_ts(kNowMs / 1000 - 60);
    chat_local::save_chat_messages_local(chat, {unsent});

    deliver(chat, realtime_item(snowflake_at(kNowMs - 30'000, 1), kPeer, "hello"));
    deliver(chat, realtime_item(snowflake_at(kNowMs - 60'000, 2), kOwn, "on its way", "n1"));
    deliver(chat, realtime_item(snowflake_at(kNowMs - 30'000, 1), kPeer, "hello again, same id"));
    EXPECT_EQ(stored_texts(chat), (std::vector<std::string>{"on its way", "hello"}));
    const auto stored = *chat_local::load_cached_chat_messages(chat);
    EXPECT_EQ(stored[0].server_message_id(), snowflake_at(kNowMs - 60'000, 2)) << "the echo settled it";
    EXPECT_FALSE(stored[1].is_outgoing());
    EXPECT_EQ(last_opened_ms(chat), 0) << "nobody saw it";

    veltra::testing::TestDom view(OpenChat, chat);
    ASSERT_TRUE(g_open);
    EXPECT_EQ(texts(g_open->messages.peek().items), (std::vector<std::string>{"on its way", "hello"}));
    // What waited for a view adds nothing twice.
    view.settle();
    deliver(chat, realtime_item(snowflake_at(kNowMs, 3), kPeer, "while open"));
    EXPECT_EQ(texts(g_open->messages.peek().items),
              (std::vector<std::string>{"on its way", "hello", "while open"}));
    EXPECT_EQ(stored_texts(chat), texts(g_open->messages.peek().items));
    EXPECT_GT(last_opened_ms(chat), 0) << "the open chat is read";
  }
}

// A run of messages into a chat no view shows is merged in place, with what
// the last merge learnt of the list it left. That holds for that version
// alone: after another writer's save or a flush round the list is looked at
// anew, so no local id is given twice, nothing repeats and the send-time
// order holds.
TEST_F(ConversationTest, MessagesIntoAStoredChatStayUniqueAndInOrderAcrossOtherWrites) {
  const std::string chat = kDm;
  const auto at = [](std::int64_t ago_ms, std::int64_t seq) { return snowflake_at(kNowMs - ago_ms, seq); };
  std::vector<wire::ChatMessage> start;
  for (std::uint32_t i = 1; i <= 3; ++i) {
    wire::ChatMessage& m = start.emplace_back();
    m.set_id(i);
    m.set_text("old " + std::to_string(i));
    m.set_server_message_id(at(600'000 - i * 1'000, i));
    m.set_sent_at_ts((kNowMs - 600'000 + i * 1'000) / 1000);
  }
  chat_local::save_chat_messages_local(chat, start);
  chat_local::flush_chat_local_now();

  deliver(chat, realtime_item(at(50'000, 10), kPeer, "a"));
  deliver(chat, realtime_item(at(40'000, 11), kPeer, "b"));
  // Another writer's save, with a local id past those the merges gave.
  std::vector<wire::ChatMessage> saved = *chat_local::load_cached_chat_messages(chat);
  wire::ChatMessage& typed = saved.emplace_back();
  typed.set_id(40);
  typed.set_text("typed");
  typed.set_is_outgoing(true);
  typed.set_sent_at_ts((kNowMs - 35'000) / 1000);
  chat_local::save_chat_messages_local(chat, saved);
  deliver(chat, realtime_item(at(30'000, 12), kPeer, "c"));
  chat_local::flush_chat_local_now();
  deliver(chat, realtime_item(at(45'000, 13), kPeer, "late"));
  deliver(chat, realtime_item(at(40'000, 11), kPeer, "b again, same id"));
  deliver(chat, realtime_item(at(20'000, 14), kPeer, "d"));

  EXPECT_EQ(stored_texts(chat),
            (std::vector<std::string>{"old 1", "old 2", "old 3", "a", "late", "b", "typed", "c", "d"}));
  std::set<std::uint32_t> ids;
  const std::vector<wire::ChatMessage> stored = *chat_local::load_cached_chat_messages(chat);
  for (const auto& m : stored) {
    EXPECT_TRUE(ids.insert(m.id()).second) << "local id " << m.id() << " given twice";
    if (m.text() == "c") EXPECT_GT(m.id(), 40u) << "past the other writer's";
  }
}

// A message its author deleted reads as deleted wherever this device has it:
// the stored list (also when a view opens later, with the delivered copy
// still waiting) and the open view's list; the own notes are the notes sync's.
TEST_F(ConversationTest, ADeletedMessageReadsAsDeletedStoredAndOpen) {
  for (const std::string& chat : {std::string(kDm), std::string(kChannel)}) {
    SCOPED_TRACE(chat);
    const std::int64_t first = snowflake_at(kNowMs - 90'000, 1);
    const std::int64_t delivered = snowflake_at(kNowMs - 60'000, 2);
    const std::int64_t newest = snowflake_at(kNowMs - 30'000, 3);
    wire::ChatMessage stored = realtime_item(first, kPeer, "stored");
    stored.set_id(1);
    stored.set_reply_to("quoted");
    stored.add_reactions()->set_emoji("\U0001F44D");
    chat_local::save_chat_messages_local(chat, {stored});
    deliver(chat, realtime_item(delivered, kPeer, "delivered"));
    deliver(chat, realtime_item(newest, kPeer, "newest"));

    apply_deleted(chat, first);
    apply_deleted(chat, delivered);
    apply_deleted(chat, 0);
    const std::string gone(history_sync::kDeletedMessageText);
    EXPECT_EQ(stored_texts(chat), (std::vector<std::string>{gone, gone, "newest"}));
    const auto kept = *chat_local::load_cached_chat_messages(chat);
    EXPECT_TRUE(kept[0].reactions().empty());
    EXPECT_FALSE(kept[0].has_reply_to());

    veltra::testing::TestDom view(OpenChat, chat);
    view.settle();
    EXPECT_EQ(texts(g_open->messages.peek().items), (std::vector<std::string>{gone, gone, "newest"}));
    apply_deleted(chat, newest);
    EXPECT_EQ(texts(g_open->messages.peek().items), (std::vector<std::string>{gone, gone, gone}));
    EXPECT_EQ(stored_texts(chat), texts(g_open->messages.peek().items));
  }
  const std::string notes(api::kSelfNotesRoom);
  chat_local::save_chat_messages_local(notes, {realtime_item(7, kOwn, "a note")});
  apply_deleted(notes, 7);
  EXPECT_EQ(stored_texts(notes), (std::vector<std::string>{"a note"}));
}

// A chat whose latest page was applied stays current while live messages
// reach it: it opens with that page's paging state, until a new session.
TEST_F(ConversationTest, AChatKeptCurrentOpensWithItsPagingUntilANewSession) {
  {
    veltra::testing::TestDom view(OpenChat, std::string(kDm));
    EXPECT_FALSE(g_open->first_page_loaded.peek());
    g_open->history_cursor.set(77);
    note_latest_page(kDm, 77);
    view.settle();
    g_open->history_cursor.set(55);  // an older page moved it
    view.settle();
  }
  EXPECT_TRUE(is_current(kDm));
  {
    veltra::testing::TestDom view(OpenChat, std::string(kDm));
    EXPECT_TRUE(g_open->first_page_loaded.peek());
    EXPECT_EQ(g_open->history_cursor.peek(), 55u);
    EXPECT_TRUE(open_record_of(g_open->messages)->opened_current);
  }
  forget_currency();
  EXPECT_FALSE(is_current(kDm));
  veltra::testing::TestDom view(OpenChat, std::string(kDm));
  EXPECT_FALSE(g_open->first_page_loaded.peek());
  EXPECT_EQ(g_open->history_cursor.peek(), 0u);
  EXPECT_FALSE(open_record_of(g_open->messages)->opened_current);
}

}  // namespace
}  // namespace tavik::conversation
