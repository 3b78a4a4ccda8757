// The history page tasks over an open conversation, against the stand-in.

#include "src/ui/chat_view/conversation/history_pages.h"
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_history_api/history_throttle.h"
#include "src/ui/chat_history_api/testing/history_fixture.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/seen_map.h"
#include "src/ui/chat_local/shared_messages/shared_messages.h"
#include "src/ui/chat_messages_api/send_chat.h"
#include "src/ui/chat_view/conversation/testing/stored_opening.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/hooks.h"

namespace tavik::conversation {
namespace {

using nlohmann::json;
using veltra::testing::TestDom;

// The chat a test opens unless it names another.
constexpr const char* kChat = "chan-1";
constexpr const char* kOwn = "tavikaccountid7";  // the fixture's account
constexpr const char* kPeer = "tavikaccountid9";

// An open conversation and what its view keeps beside it.
struct Shown : Conversation {
  // The two signals belong to the view rather than to the conversation; the page tasks get them
  // through window().
  veltra::Signal<chat_view::RowWindow> render_window;
  veltra::Signal<std::optional<std::pair<std::string, std::int64_t>>> last_target_request;

  HistoryWindow window() const { return {render_window, last_target_request}; }
};

// Holds handles to the signals of the last rendered view, so it must not be used once that view is
// gone.
std::optional<Shown> probed;

// A view of `chat` that opens it from its stored list.
veltra::Element StateProbe(const std::string& chat) {
  Shown shown;
  // Fills only the Conversation part of the struct; the view's own two signals are made next.
  static_cast<Conversation&>(shown) = use_conversation(testing::stored_opening(chat));
  shown.render_window = veltra::use_signal(chat_view::RowWindow{});
  shown.last_target_request = veltra::use_signal(std::optional<std::pair<std::string, std::int64_t>>());
  probed = shown;
  return veltra::empty();
}

class HistoryTasks : public api::HistoryTest {
 protected:
  void TearDown() override {
    // The view is torn down before the handles to its signals, and both before the base fixture.
    dom_.reset();
    probed.reset();
    api::HistoryTest::TearDown();
  }

  // The reference stays good when the view renders again: assigning to a filled optional writes
  // into the same object.
  Shown& open(const std::string& chat = kChat) {
    dom_.emplace(StateProbe, chat);
    return *probed;
  }

  // Rows 1..n (n the newest), one second apart up to `n` seconds ago; the
  // three newest are the user's own.
  std::vector<std::int64_t> seed_rows(int n) {
    // ids[k] belongs to the text "m" followed by k + 1, so ids[20] is the row "m21".
    std::vector<std::int64_t> ids;
    json rows = json::array();
    for (int i = 1; i <= n; ++i) {
      // With n = 120, row 1 is 120 seconds old and row 120 one second old.
      const std::int64_t id = id_aged(n - i + 1, i);
      ids.push_back(id);
      // With n = 120 these are m118 to m120, which makes m117 the newest row by the peer.
      rows.push_back(row(id, "m" + std::to_string(i), i > n - 3 ? kOwn : kPeer));
    }
    seed(kChat, rows);
    return ids;
  }

  static std::vector<std::string> texts(const Shown& s) {
    std::vector<std::string> out;
    for (const auto& m : s.messages.peek().items) out.push_back(m.text());
    return out;
  }

  // Reads the stored value itself, so a test can tell a mark never written from one that was.
  static std::optional<std::int64_t> delivered_mark(const std::string& chat) {
    auto value = app_client_store::get_value<store::I64Value>("app.chat.last_delivered." + chat);
    if (!value) return std::nullopt;
    return value->value();
  }

  // The read reports of this test (the stand-in's read state outlives tests).
  static std::vector<json> read_reports(const std::string& chat) {
    std::vector<json> reports;
    for (const auto& request : stand_in().requests("chat_api", "/v1/me/read-state/" + chat)) {
      reports.push_back(json::parse(request.at("body_text").get<std::string>()));
    }
    return reports;
  }

  static std::size_t history_gets() { return history_queries().size(); }

  // Starts the latest page as the first-page effect does.
  static veltra::Task<void> latest(Conversation s, std::string chat = kChat) {
    *LAST_HISTORY_REQUEST = chat;
    return load_chat_history_page(std::move(s), std::move(chat));
  }

  // Moves the virtual clock a second at a time, letting the stand-in's real
  // answers in between, until `done` holds (a minute of it at most).
  bool advance_until(const std::function<bool()>& done) {
    for (int second = 0; second < 60 && !done(); ++second) {
      veltra::testing::run_until(done, std::chrono::milliseconds(50));
      if (!done()) dom_->advance(1000);
    }
    return done();
  }

  std::optional<TestDom> dom_;
};

TEST_F(HistoryTasks, TheLatestPageFillsTheListAndMarksDeliveryAndRead) {
  const auto ids = seed_rows(120);
  Shown& s = open();
  run(latest(s));

  ASSERT_EQ(s.messages.peek().items.size(), 100u);
  // A page holds 100 rows, so of 120 the oldest twenty, m1 to m20, are left out.
  EXPECT_EQ(texts(s).front(), "m21");
  EXPECT_EQ(texts(s).back(), "m120");
  EXPECT_TRUE(s.messages.peek().items.back().is_outgoing());
  // The cursor is the id of the oldest row loaded, m21; the next older page ends just before it.
  EXPECT_EQ(s.history_cursor.peek(), static_cast<std::uint64_t>(ids[20]));
  EXPECT_TRUE(s.first_page_loaded.peek());
  // The hundred rows took the local ids 1 to 100.
  EXPECT_EQ(s.next_local_id.peek(), 101u);
  EXPECT_FALSE(LAST_HISTORY_REQUEST->has_value());
  EXPECT_EQ(chat_local::load_cached_chat_messages(kChat).value().size(), 100u);
  // Delivery is marked up to the newest row, even though that one is the user's own.
  EXPECT_EQ(delivered_mark(kChat), ids[119]);
  ASSERT_TRUE(
      veltra::testing::run_until([] { return !read_reports(kChat).empty(); }, std::chrono::seconds(20)));
  // Rows m118 to m120 are the user's own, so reading is reported only up to m117.
  EXPECT_EQ(read_reports(kChat).at(0).at("last_snowflake"), ids[116]) << "the newest row by someone else";

  // Nothing new: nothing written, marked or reported.
  app_client_store::remove_value("app.chat.last_delivered." + std::string(kChat));
  // The mark is removed and the stored list emptied first, so that a second write of either would
  // show.
  chat_local::save_chat_messages_local(kChat, {});
  run(latest(s));
  // The page is asked for again all the same; it is the merge that finds nothing to do.
  EXPECT_EQ(history_gets(), 2u);
  EXPECT_FALSE(delivered_mark(kChat));
  EXPECT_TRUE(
      chat_local::load_cached_chat_messages(kChat).value_or(std::vector<wire::ChatMessage>{}).empty());
  // Still the one report from the first load.
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/me/read-state/chan-1").size(), 1u);
}

TEST_F(HistoryTasks, AMessageSentWhileThePageWasOnItsWayStays) {
  // The whole chat fits one page; the user's message is confirmed (server
  // id newer than the page) before the answer comes.
  seed(kChat, json::array({row(id_aged(100), "old")}));
  Shown& s = open();
  wire::ChatMessage sent;
  sent.set_id(1);
  sent.set_text("just sent");
  sent.set_sent_at_ts(veltra::wall_clock_unix_ms() / 1000);
  // Newer than the only row of the page, as if the service had confirmed the message after it put
  // the page together.
  sent.set_server_message_id(id_aged(0, 5));
  s.messages.set(ChatMessageList{{sent}});
  // Local id 1 is taken by the message above, and the page's row must not get it again.
  s.next_local_id.set(2);
  run(latest(s));
  // The page holds the whole chat without this message, which must not be taken to mean that it
  // was deleted.
  EXPECT_EQ(texts(s), (std::vector<std::string>{"old", "just sent"}));
}

TEST_F(HistoryTasks, ASentMessageIsConfirmedByItsNonceAndRowsBringRepliesAndReactions) {
  const std::int64_t first = id_aged(60);
  json reacted = row(first, "first");
  reacted["reactions"] = {{"\U0001F44D", {kPeer, kOwn}}};
  json answer_row = row(id_aged(30, 1), "answer", kPeer);
  answer_row["reply_to"] = first;
  const std::string channel = "0a1b2c3d-0000-4000-8000-00000000abcd";  // a channel the send path takes
  seed(channel, json::array({reacted, answer_row}));
  Shown& s = open(channel);

  const std::string nonce = "0123456789abcdef0123456789abcdef";
  // The record as a send leaves it before the answer: a nonce and no server id.
  wire::ChatMessage optimistic;
  optimistic.set_id(1);
  optimistic.set_text("hello");
  optimistic.set_is_outgoing(true);
  optimistic.set_sent_at_ts(veltra::wall_clock_unix_ms() / 1000);
  optimistic.set_client_nonce(nonce);
  s.messages.set(ChatMessageList{{optimistic}});
  s.next_local_id.set(2);
  // Goes to the service without touching the record shown, so the page's row is the only thing
  // that can confirm it, by the same nonce.
  ASSERT_TRUE(run(api::send_chat_kind(channel, "hello", std::nullopt, first, nonce)));

  run(latest(s, channel));
  const auto& list = s.messages.peek().items;
  ASSERT_EQ(list.size(), 3u) << "the sent message once";
  EXPECT_EQ(list[0].text(), "first");
  ASSERT_EQ(list[0].reactions_size(), 1);
  // Both accounts are listed under the one reaction.
  EXPECT_EQ(list[0].reactions(0).tavikaccountid_size(), 2);
  // The row names the answered message by id; the shown message carries its text.
  EXPECT_EQ(list[1].reply_to(), "first");
  EXPECT_EQ(list[2].text(), "hello");
  // The confirmed record keeps its local id instead of being replaced by a new one.
  EXPECT_EQ(list[2].id(), 1u);
  EXPECT_TRUE(list[2].has_server_message_id());
  // The two rows by the peer took 2 and 3; the confirmed message took none.
  EXPECT_EQ(s.next_local_id.peek(), 4u);
}

TEST_F(HistoryTasks, AStaleOpenCallLineIsClosedInTheViewAndTheStore) {
  // Three hours old, so a call line still open is taken as ended.
  const std::int64_t call = id_aged(3 * 3600);
  seed(kChat, json::array({row(call, "[app-call:c9:voice_1on1] Call")}));
  Shown& s = open();
  run(latest(s));  // the row arrives as it is
  ASSERT_EQ(texts(s), (std::vector<std::string>{"[app-call:c9:voice_1on1:ended:0] Call ended"}));
  // The view and the store must agree, or the line would be open again when the chat is next
  // opened from its stored list.
  EXPECT_EQ(chat_local::load_cached_chat_messages(kChat).value().at(0).text(), texts(s).at(0));

  // Shown open (as a list stored earlier would show it): the next page closes it.
  std::vector<wire::ChatMessage> list = s.messages.peek().items;
  list[0].set_text("[app-call:c9:voice_1on1] Call");
  s.messages.set(ChatMessageList{list});
  // The page brings no new row this time. A call line among its rows is enough for the load to go
  // on and settle the list shown.
  run(latest(s));
  EXPECT_EQ(texts(s), (std::vector<std::string>{"[app-call:c9:voice_1on1:ended:0] Call ended"}));
  EXPECT_EQ(chat_local::load_cached_chat_messages(kChat).value().at(0).text(), texts(s).at(0));
}

TEST_F(HistoryTasks, AFailedHangingOrCancelledPageOnlyReleasesTheGuard) {
  seed_rows(10);
  Shown& s = open();

  // A page the service could not give is asked for again, 1, 2, 4 and 8 s
  // apart, and then given up until something asks again.
  refuse_history(500, json::object(), 5);
  // Five refusals use up the first ask and all four retries.
  bool ended = false;
  veltra::TaskScope failing;
  failing.spawn([&]() -> veltra::Task<void> {
    co_await latest(s);
    ended = true;
  });
  // The pauses add up to 15 virtual seconds, well within the minute advance_until allows.
  ASSERT_TRUE(advance_until([&] { return ended; }));
  EXPECT_EQ(history_gets(), 5u);
  EXPECT_FALSE(LAST_HISTORY_REQUEST->has_value());
  EXPECT_TRUE(s.messages.peek().items.empty());
  EXPECT_FALSE(s.first_page_loaded.peek());
  // No list is stored at all, not even an empty one, so the chat does not pass for one already
  // loaded.
  EXPECT_FALSE(chat_local::load_cached_chat_messages(kChat));

  // A page on the wire when the view closes: its task is cancelled.
  stand_in().add_fault({{"path", "/v1/messages"}, {"action", "hang"}, {"count", 1}});
  // Held by pointer so that the test can destroy the scope, and with it cancel the task, while the
  // request hangs.
  auto view_tasks = std::make_unique<veltra::TaskScope>();
  view_tasks->spawn(latest(s));
  // The sixth request of this test; the first five were the refused ones.
  ASSERT_TRUE(veltra::testing::run_until([] { return history_gets() == 6; }, std::chrono::seconds(20)));
  EXPECT_EQ(*LAST_HISTORY_REQUEST, std::optional<std::string>(kChat)) << "held while in flight";
  view_tasks.reset();
  // Cancelling destroys the task's frame, and the release object in it frees the guard.
  EXPECT_FALSE(LAST_HISTORY_REQUEST->has_value());
  EXPECT_FALSE(s.first_page_loaded.peek());

  // Another chat's guard is left alone.
  *LAST_HISTORY_REQUEST = "other";
  // A 404 is not asked for again, so the task ends after one request.
  refuse_history(404, json::object());
  // Called directly, because latest would set the guard to this chat.
  run(load_chat_history_page(s, kChat));
  EXPECT_EQ(*LAST_HISTORY_REQUEST, std::optional<std::string>("other"));
}

TEST_F(HistoryTasks, ALatestPageTheServiceFailedTwiceComesWithTheThirdAsk) {
  seed_rows(10);
  Shown& s = open();
  // The refusals are followed by pauses of one and two seconds; the third request is answered.
  refuse_history(503, json::object(), 2);
  veltra::TaskScope view_tasks;
  view_tasks.spawn(latest(s));
  ASSERT_TRUE(advance_until([&] { return s.first_page_loaded.peek(); }));
  EXPECT_EQ(history_gets(), 3u);
  EXPECT_EQ(s.messages.peek().items.size(), 10u);
}

TEST_F(HistoryTasks, APageHeldByARecentRefusalIsAskedForOnceThePauseEnds) {
  seed_rows(10);
  Shown& s = open();
  // A background fetch of this channel was refused a moment ago.
  api::history_fetch_mark(kChat);
  veltra::TaskScope view_tasks;
  // The mark must be set before the task starts, since its first ask is the one held back.
  view_tasks.spawn(latest(s));
  dom_->settle();
  EXPECT_EQ(history_gets(), 0u) << "nothing is sent during the pause";
  EXPECT_EQ(*LAST_HISTORY_REQUEST, std::optional<std::string>(kChat)) << "held while waiting";

  // Nothing is sent until the whole pause has passed, and then one request is enough.
  dom_->advance(api::kHistoryRefusalPauseMs);
  ASSERT_TRUE(
      veltra::testing::run_until([&] { return s.first_page_loaded.peek(); }, std::chrono::seconds(20)));
  EXPECT_EQ(history_gets(), 1u);
  EXPECT_EQ(s.messages.peek().items.size(), 10u);
  EXPECT_FALSE(LAST_HISTORY_REQUEST->has_value());
}

TEST_F(HistoryTasks, APageMergesOnlyIntoItsOwnChat) {
  seed_rows(10);
  Shown& s = open();
  // The delay leaves time to switch chats while the answer is on its way.
  stand_in().add_fault({{"path", "/v1/messages"}, {"action", "delay"}, {"delay_ms", 300}, {"count", 1}});
  bool done = false;
  veltra::TaskScope tasks;
  tasks.spawn([&]() -> veltra::Task<void> {
    co_await latest(s);
    done = true;
  });
  // The switch must come after the request has left; an earlier one would not test the check made
  // when the page arrives.
  ASSERT_TRUE(veltra::testing::run_until([] { return history_gets() == 1; }, std::chrono::seconds(20)));
  s.chat_key.set("chan-2");
  ASSERT_TRUE(veltra::testing::run_until([&] { return done; }, std::chrono::seconds(20)));
  EXPECT_TRUE(s.messages.peek().items.empty());
  EXPECT_FALSE(s.first_page_loaded.peek());
  EXPECT_FALSE(chat_local::load_cached_chat_messages(kChat));
  // The guard still names the chat the task was started for, so the task frees it even though its
  // page is dropped.
  EXPECT_FALSE(LAST_HISTORY_REQUEST->has_value());
}

TEST_F(HistoryTasks, OlderPagesGrowTheWindowUntilTheStart) {
  const auto ids = seed_rows(120);
  Shown& s = open();
  run(latest(s));
  ASSERT_EQ(s.render_window.peek(), chat_view::RowWindow{});

  // Set by the caller; the task only clears it.
  s.loading_older.set(true);
  run(load_older_history(s, s.render_window, kChat, static_cast<std::int64_t>(s.history_cursor.peek())));
  // The 100 rows held and the 20 left before them.
  EXPECT_EQ(s.messages.peek().items.size(), 120u);
  EXPECT_EQ(texts(s).front(), "m1");
  // The window grows by the rows appended, so those already on screen stay in it.
  EXPECT_EQ(s.render_window.peek(), chat_view::RowWindow{chat_view::kFirstWindowRows + 20});
  EXPECT_EQ(s.history_cursor.peek(), 0u) << "the start of the chat";
  EXPECT_FALSE(s.loading_older.peek());
  EXPECT_EQ(chat_local::load_cached_chat_messages(kChat).value().size(), 120u);
  // The bound is exclusive: rows older than m21 are asked for, and m21 itself does not come again.
  EXPECT_EQ(history_queries().back(), "channel_id=chan-1&limit=50&before=" + std::to_string(ids[20]));

  // A page with nothing new still takes the cursor.
  s.loading_older.set(true);
  // The same twenty rows come again and none is new, so the window must not grow a second time.
  run(load_older_history(s, s.render_window, kChat, ids[20]));
  EXPECT_EQ(s.render_window.peek(), chat_view::RowWindow{chat_view::kFirstWindowRows + 20});
  EXPECT_FALSE(s.loading_older.peek());

  // After a chat switch only the flag is cleared; a failure the same.
  s.chat_key.set("chan-2");
  // A value no page would set, so any write by the next two loads would show.
  s.history_cursor.set(7);
  s.loading_older.set(true);
  run(load_older_history(s, s.render_window, kChat, ids[100]));
  EXPECT_FALSE(s.loading_older.peek());
  EXPECT_EQ(s.history_cursor.peek(), 7u);
  EXPECT_EQ(s.messages.peek().items.size(), 120u);

  // Back in the right chat, so that the refusal alone decides the next outcome. An older page is
  // not asked for again by itself, unlike the latest one.
  s.chat_key.set(kChat);
  s.loading_older.set(true);
  refuse_history(500, json::object());
  run(load_older_history(s, s.render_window, kChat, ids[100]));
  EXPECT_FALSE(s.loading_older.peek());
  EXPECT_EQ(s.history_cursor.peek(), 7u);
}

TEST_F(HistoryTasks, ATargetFarBackIsLoadedAndRendered) {
  const auto ids = seed_rows(400);
  Shown& s = open();
  run(latest(s));
  // The latest page holds m301 to m400; the target is m100.
  const std::int64_t target = ids[99];  // 300 rows back
  s.last_target_request.set(std::pair<std::string, std::int64_t>(kChat, target));

  run(load_history_around(s, s.window(), kChat, target));
  const auto& list = s.messages.peek().items;
  // The 100 held and the 100 that end with the target, m1 to m100. The rows in between are not
  // fetched.
  ASSERT_EQ(list.size(), 200u);
  EXPECT_EQ(history_queries().back(), "channel_id=chan-1&limit=100&before=" + std::to_string(target + 1));
  std::size_t at = 0;
  while (list[at].server_message_id() != target) ++at;
  // The target is at index 99, so the window covers indexes 49 to 149: 50 + 1 + 50 = 101 rows, m50
  // to m100 and then m301 to m350. It is given by its size and the local id of its last row.
  EXPECT_EQ(s.render_window.peek(), (chat_view::RowWindow{101, list[at + 50].id()}))
      << "the rows fifty each side of the message, the newer ones out of the page";
  EXPECT_EQ(chat_local::load_cached_chat_messages(kChat).value().size(), 100u) << "nothing stored";
  // Still m301: a page around a target leaves the cursor where it was, so scrolling up also
  // fetches the rows between.
  EXPECT_EQ(s.history_cursor.peek(), static_cast<std::uint64_t>(ids[300]));
  // Kept after a success, so the same target is not asked for again.
  EXPECT_TRUE(s.last_target_request.peek());

  // A failed target page lets the target be asked for again.
  refuse_history(500, json::object());
  run(load_history_around(s, s.window(), kChat, ids[10]));
  EXPECT_FALSE(s.last_target_request.peek());
  EXPECT_EQ(s.messages.peek().items.size(), 200u);
}

// The bound is normally the target's id plus one, so that the page includes the target. For the
// largest 64-bit value that sum would overflow, so the id is sent as it is.
TEST_F(HistoryTasks, TheLargestIdIsItsOwnBound) {
  seed(kChat, json::array({row(5, "five")}));
  Shown& s = open();
  const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  run(load_history_around(s, s.window(), kChat, largest));
  EXPECT_EQ(history_queries().back(), "channel_id=chan-1&limit=100&before=" + std::to_string(largest));
  // The rows are appended even though none of them is the target; the window is then left alone.
  EXPECT_EQ(texts(s), (std::vector<std::string>{"five"}));
}

TEST_F(HistoryTasks, AMessageFirstSeenFortyDaysLateGetsASeenEntryUntilTheCutoff) {
  const std::int64_t old_id = id_aged(40 * 86'400);
  seed(kChat, json::array({row(old_id, "old"), row(id_aged(10), "new")}));
  Shown& s = open();
  run(latest(s));
  // The virtual clock has not moved since the load, so this is the second in which the page was
  // noted.
  const std::int64_t first_seen = veltra::wall_clock_unix_ms() / 1000;
  const auto seen = chat_local::decode_seen_map(kChat).seen();
  // Only the old row gets an entry; the one ten seconds old does not need it.
  ASSERT_EQ(seen.size(), 1u);
  // The entry holds when the message was first seen, not when it was sent.
  EXPECT_EQ(seen.at(old_id), first_seen);

  // 30 days on the entry is behind the cutoff: the next rows seen prune it.
  dom_->advance(chat_local::kSeenCutoffMs + 1000);
  const std::int64_t fresh = id_aged(5);
  seed(kChat, json::array({row(fresh, "fresh")}));
  s.loading_older.set(true);
  // The bound is exclusive, so one more than the row's id brings the row itself.
  run(load_older_history(s, s.render_window, kChat, fresh + 1));
  EXPECT_TRUE(chat_local::decode_seen_map(kChat).seen().empty());
  // Pruning empties the map but leaves its record in the store.
  EXPECT_TRUE(app_client_store::get_value<chat_local::SeenMap>("app.chat.seen." + std::string(kChat)));
}

}  // namespace
}  // namespace tavik::conversation
