/*
 * Drives whole catch-up runs and single pages, then checks which history queries went out, what
 * the local store holds and what the services were told. Marks are written straight into the store
 * to set where a chat resumes, and the fixture's clock is moved by hand so the interval can be
 * tested to the millisecond. Full runs mostly read JSON rows seeded on the fixture's server, while
 * the page and reconcile functions are also called directly with protobuf rows.
 */
#include "src/ui/chat_view/history_sync/chat_catch_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "client_store/typed_access.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_view/history_sync/message_reconcile.h"
#include "src/ui/chat_view/history_sync/testing/history_sync_fixture.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::history_sync {
namespace {

using nlohmann::json;

using CatchUp = HistorySyncTest;

void set_last_delivered(const std::string& chat, std::int64_t id) {
  store::I64Value mark;
  mark.set_value(id);
  app_client_store::set_value(local_store::last_delivered_key(chat), mark);
}

std::int64_t last_delivered(const std::string& chat) {
  auto mark = app_client_store::get_value<store::I64Value>(local_store::last_delivered_key(chat));
  return mark ? mark->value() : 0;
}

// Cuts each query at its first '&', so "channel_id=c5&after=1005&limit=200" counts as
// "channel_id=c5". The set folds a chat's gap-fill and reconcile requests into one entry, leaving
// just which chats were visited.
std::set<std::string> channels_asked(const std::vector<std::string>& queries) {
  std::set<std::string> channels;
  for (const auto& query : queries) channels.insert(query.substr(0, query.find('&')));
  return channels;
}

// The default author differs from the own id the tests pass, tavikaccountid7, so a row counts as
// inbound unless a test names that id.
wire::MessageRow message_row(std::int64_t id, std::string body, std::string author = "tavikaccountid9") {
  wire::MessageRow row;
  row.set_message_id(id);
  row.set_body(std::move(body));
  row.set_author_id(std::move(author));
  return row;
}

TEST_F(CatchUp, WalksThe25NewestChatsAtMostEvery20Seconds) {
  // 28 chats with marks 1001 to 1028 compete for 25 places. DM activity lifts c1 from 1001 to 5000
  // and so to the top, while the 2 for c2 is below its mark of 1002 and changes nothing. That
  // leaves c2, c3 and c4 out.
  for (int n = 1; n <= 28; ++n) set_last_delivered("c" + std::to_string(n), 1000 + n);
  std::vector<std::pair<std::string, std::int64_t>> dm_activity = {{"c1", 5000}, {"c2", 2}};
  int syncs = 0;
  CatchUpServices services;
  services.sync_self_notes = [&]() -> veltra::Task<void> {
    ++syncs;
    co_return;
  };
  services.known_dm_activity = [&] { return dm_activity; };
  set_catch_up_services(std::move(services));

  run(catch_up_recent_chats());
  std::set<std::string> expected = {"channel_id=c1"};  // raised by its DM record
  for (int n = 5; n <= 28; ++n) expected.insert("channel_id=c" + std::to_string(n));
  EXPECT_EQ(channels_asked(history_queries()), expected);
  EXPECT_EQ(syncs, 1);

  stand_in().reset();
  // The interval counts from the start of the last run: a call 19,999 ms later does nothing, and
  // one more millisecond reaches 20,000 and lets a run through. The refused call must not restart
  // the interval, or the third call would be refused too.
  clock_.advance(19'999);
  run(catch_up_recent_chats());
  EXPECT_TRUE(channels_asked(history_queries()).empty()) << "within 20 s of the last start";
  EXPECT_EQ(syncs, 1);

  clock_.advance(1);
  run(catch_up_recent_chats());
  EXPECT_EQ(channels_asked(history_queries()).size(), 25u);
  EXPECT_EQ(syncs, 2);
}

TEST_F(CatchUp, GapFillPagesUntilNothingNewThenReconciles) {
  const std::string chat = "g1:c1";
  json rows = json::array();
  for (int id = 1; id <= 450; ++id) rows.push_back(row(id, "m" + std::to_string(id)));
  rows[419]["deleted_at"] = "2026-01-01T00:00:00Z";  // id 420
  seed(chat, rows);
  set_last_delivered(chat, 100);
  wire::ChatMessage kept;
  kept.set_id(0);
  kept.set_server_message_id(4);
  kept.set_text("m4");
  chat_local::save_chat_messages_local(chat, {kept});
  int ticks = 0;
  CatchUpServices services;
  services.queue_refresh_tick = [&] { ++ticks; };
  set_catch_up_services(std::move(services));

  run(catch_up_recent_chats());

  // The full page ends at 300 and the next, with 150 rows, at 450. A short page does not end the
  // loop; here the empty answer after 450 does. The query without a cursor is the reconcile of the
  // newest 50.
  EXPECT_EQ(history_queries(), (std::vector<std::string>{
                                   "channel_id=g1:c1&after=100&limit=200",
                                   "channel_id=g1:c1&after=300&limit=200",
                                   "channel_id=g1:c1&after=450&limit=200",
                                   "channel_id=g1:c1&limit=50",
                               }));
  EXPECT_EQ(last_delivered(chat), 450);
  EXPECT_EQ(ticks, 1);
  const auto messages = chat_local::load_cached_chat_messages(chat);
  ASSERT_TRUE(messages);
  // Ids 101 to 450 are 350 new rows, and the stored message 4 is kept beside them. The closing
  // page of the newest 50 only reconciles and adds none.
  EXPECT_EQ(messages->size(), 351u);
  EXPECT_EQ(messages->front().text(), "m4");
  const auto deleted =
      std::ranges::find_if(*messages, [](const auto& m) { return m.server_message_id() == 420; });
  ASSERT_NE(deleted, messages->end());
  EXPECT_EQ(deleted->text(), kDeletedMessageText);
}

TEST_F(CatchUp, GapFillStopsOnAPageThatDoesNotPassTheCursor) {
  set_last_delivered("g2:c1", 100);
  // Row 90 lies behind the cursor of 100. Asking on from such a page could go round without end,
  // so it has to stop the gap fill.
  wire::ListMessagesResponse stale;
  *stale.add_messages() = message_row(90, "old");
  answer_history_with(stale, 5);

  run(catch_up_recent_chats());

  const auto queries = history_queries();
  ASSERT_EQ(queries.size(), 2u);
  EXPECT_EQ(queries[0], "channel_id=g2:c1&after=100&limit=200");
  EXPECT_EQ(queries[1], "channel_id=g2:c1&limit=50") << "one gap-fill page, then the reconcile";
}

TEST_F(CatchUp, DirectMessagesGoToTheInboundPathWithoutOwnRows) {
  const std::string dm = "app-dm:tavikaccountid7-tavikaccountid9";
  std::vector<CaughtUpDm> delivered;
  CatchUpServices services;
  services.account_display_name = [](std::string_view id) -> std::string {
    return id == "tavikaccountid9" ? "Nine" : "tavikaccountid8";  // an account id is no name
  };
  services.deliver_inbound_dm = [&](const CaughtUpDm& dm_message) { delivered.push_back(dm_message); };
  set_catch_up_services(std::move(services));

  const auto [added, highest] =
      apply_caught_up_page(dm,
                           {message_row(11, "hi"), message_row(12, "mine", "tavikaccountid7"),
                            message_row(10, "yo", "tavikaccountid8")},
                           "tavikaccountid7");

  EXPECT_EQ(added, 2u);
  // The highest id belongs to the own row, which is not delivered but still moves the mark. Row 10
  // comes last in the page, so this also shows that the maximum is taken and not the last id.
  EXPECT_EQ(highest, 12);
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].sender_name, "Nine");
  EXPECT_EQ(delivered[0].body, "hi");
  EXPECT_EQ(delivered[0].kind, "opaque-dm");
  EXPECT_EQ(delivered[1].sender_name, dm);
  EXPECT_EQ(last_delivered(dm), 12);
  EXPECT_FALSE(chat_local::load_cached_chat_messages(dm)) << "DMs are not merged into the list here";
}

TEST_F(CatchUp, DirectMessagesNobodyTakesAreFetchedAgainLater) {
  const std::string dm = "app-dm:tavikaccountid7-tavikaccountid9";
  seed(dm, json::array({row(11, "hi"), row(12, "there")}));
  set_last_delivered(dm, 10);

  run(catch_up_recent_chats());
  EXPECT_EQ(last_delivered(dm), 10) << "no inbound path took the rows";
  EXPECT_EQ(apply_caught_up_page(dm, {message_row(13, "late")}, "tavikaccountid7"),
            (std::pair<std::size_t, std::int64_t>{0, 0}));
  EXPECT_EQ(last_delivered(dm), 10);

  std::vector<std::int64_t> delivered;
  CatchUpServices services;
  services.deliver_inbound_dm = [&](const CaughtUpDm& m) { delivered.push_back(m.message_id); };
  set_catch_up_services(std::move(services));
  // Exactly one interval has passed, so the second run may start. It resumes from the untouched
  // mark of 10 and gets 11 and 12; row 13 was only handed over directly and is not on the server.
  clock_.advance(kCatchUpMinIntervalMs);
  run(catch_up_recent_chats());
  EXPECT_EQ(delivered, (std::vector<std::int64_t>{11, 12}));
  EXPECT_EQ(last_delivered(dm), 12);
}

TEST_F(CatchUp, ReconcileAppliesDeletionsEditsAndCensorship) {
  const std::string chat = "g3:c1";
  std::vector<wire::ChatMessage> messages;
  for (std::int64_t id : {1, 2, 3, 4, 5}) {
    wire::ChatMessage message;
    message.set_id(static_cast<std::uint32_t>(id));
    message.set_server_message_id(id);
    message.set_text("m" + std::to_string(id));
    // A reply target and a reaction on each message tell a deletion, which strips both, from an
    // edit, which keeps the reaction.
    message.set_reply_to("0");
    message.add_reactions()->set_emoji("👍");
    messages.push_back(message);
  }
  // Message 5 is censored before the rows arrive, so the server's flag is no news: its text stays
  // and no record is made.
  messages[4].set_censored(true);
  chat_local::save_chat_messages_local(chat, messages);

  // Message 4 gets no row, to show that a message absent from the page is left as it was.
  google::protobuf::RepeatedPtrField<wire::MessageRow> rows;
  *rows.Add() = message_row(1, "m1");
  rows[0].set_deleted_at("t");
  *rows.Add() = message_row(2, "m2 edited");
  rows[1].set_edited_at("t");
  *rows.Add() = message_row(3, "m3 bad");
  rows[2].set_edited_at("t");
  rows[2].set_censored(true);
  *rows.Add() = message_row(5, "m5 edited");  // already censored: stays
  rows[3].set_edited_at("t");
  rows[3].set_censored(true);
  reconcile_fetched_rows(chat, rows);

  const auto after = chat_local::load_cached_chat_messages(chat).value();
  EXPECT_EQ(after[0].text(), kDeletedMessageText);
  EXPECT_EQ(after[0].reactions_size(), 0);
  EXPECT_FALSE(after[0].has_reply_to());
  EXPECT_EQ(after[1].text(), "m2 edited");
  EXPECT_EQ(after[1].reactions_size(), 1);
  EXPECT_EQ(after[2].text(), "m3") << "a censored row's edit is not applied";
  EXPECT_TRUE(after[2].censored());
  EXPECT_EQ(after[3].text(), "m4");
  EXPECT_EQ(after[4].text(), "m5");

  const auto& records = MESSAGE_CENSOR_RECORDS.peek();
  ASSERT_EQ(records.size(), 1u) << "only the newly censored row";
  EXPECT_EQ(records.at({chat, 3}), (MessageCensorRecord{true, "m3 bad", "", "", std::nullopt}));

  message_censor("", 3, true, "x", "", std::nullopt);
  message_censor(chat, 0, true, "x", "", std::nullopt);
  EXPECT_EQ(MESSAGE_CENSOR_RECORDS.peek().size(), 1u) << "an empty chat or an id below 1 is skipped";
  message_censor(chat, 4, true, "m4", "[removed]", 9);
  EXPECT_EQ(chat_local::load_cached_chat_messages(chat).value()[3].text(), "[removed]");
}

}  // namespace
}  // namespace tavik::history_sync
