#include "src/ui/chat_view/history_sync/history_sync.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client_store/typed_access.h"
#include "src/ui/calls/call_registries.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_view/history_sync/testing/history_sync_fixture.h"
#include "src/ui/read_state_api/peer_read_highwaters.h"
#include "src/ui/read_state_api/proto/read_state_records.pb.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::history_sync {
namespace {

using api::kPeerReadHighwatersKey;
using api::PEER_READ_HIGHWATERS;
using api::ReadLatchList;
using api::ReportedMarks;
using nlohmann::json;

using ChatHistory = HistorySyncTest;

// Builds a cached message with both ids; the server id is the one a call line correction is
// matched by.
wire::ChatMessage stored(std::uint32_t local_id, std::int64_t server_id, std::string text) {
  wire::ChatMessage message;
  message.set_id(local_id);
  message.set_server_message_id(server_id);
  message.set_text(std::move(text));
  return message;
}

TEST_F(ChatHistory, PagesOlderRowsByCursorAndEncodesTheChannel) {
  const std::string channel = "g1:news+links";
  json rows = json::array();
  // Ids 1 to 120 at a limit of 100 make one full page and one short one, so both the presence and
  // the absence of a cursor are seen.
  for (int id = 1; id <= 120; ++id) rows.push_back(row(id, "m" + std::to_string(id)));
  seed(channel, rows);

  auto first = run(sync_chat_history(channel, 100, std::nullopt));
  ASSERT_TRUE(first);
  ASSERT_EQ(first->rows.size(), 100u);
  EXPECT_EQ(first->message_ids.front(), 120);
  EXPECT_EQ(first->message_ids.back(), 21);
  EXPECT_EQ(first->rows.back().body(), "m21");
  // The cursor is the oldest id of the page, 21. As `before` excludes the id itself, the next page
  // starts at 20 with no row repeated or lost.
  ASSERT_EQ(first->next_cursor, 21);

  auto second = run(sync_chat_history(channel, 100, first->next_cursor));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->message_ids.size(), 20u);
  EXPECT_EQ(second->message_ids.front(), 20);
  EXPECT_FALSE(second->next_cursor);

  // `after` excludes its id too, and this fetch returns rows oldest first, the reverse of the
  // history pages.
  auto after = run(sync_chat_after(channel, 110, 200));
  ASSERT_TRUE(after);
  EXPECT_EQ(after->message_ids,
            (std::vector<std::int64_t>{111, 112, 113, 114, 115, 116, 117, 118, 119, 120}));

  // (The stand-in's record shows ":" decoded again.)
  EXPECT_EQ(history_queries(), (std::vector<std::string>{
                                   "channel_id=g1:news%2Blinks&limit=100",
                                   "channel_id=g1:news%2Blinks&limit=100&before=21",
                                   "channel_id=g1:news%2Blinks&after=110&limit=200",
                               }));
}

TEST_F(ChatHistory, SignedOutSendsNothing) {
  // Emptying the client store signs the account out, so both fetches must fail before any request
  // is made.
  app_client_store::testing::reset_store();
  EXPECT_FALSE(run(sync_chat_history("c1", 50, std::nullopt)));
  EXPECT_FALSE(run(sync_chat_after("c1", 5, 200)));
  EXPECT_TRUE(history_queries().empty());
}

TEST_F(ChatHistory, PeerReadThroughRaisesThePersistedLatchOfPeerDms) {
  const std::string dm = "app-dm:tavikaccountid9-tavikaccountid7";  // descending: still a peer DM
  seed(dm, json::array({row(1, "hi")}), {{"peer_read_through_message_id", 40}});
  // The same mark of 40 on a group channel must leave no entry, which shows that the latch is kept
  // for peer DMs only.
  seed("g1:c1", json::array({row(1, "hi")}), {{"peer_read_through_message_id", 40}});

  ASSERT_TRUE(run(sync_chat_history(dm, 50, std::nullopt)));
  ASSERT_TRUE(run(sync_chat_after("g1:c1", 0, 200)));
  EXPECT_EQ(PEER_READ_HIGHWATERS.peek(), (ReportedMarks{{dm, 40}}));

  // A lower mark, 30 after 40, arrives through the gap fill, so this covers the other fetch as
  // well as the rule that marks do not fall.
  seed(dm, json::array({row(1, "hi")}), {{"peer_read_through_message_id", 30}});
  ASSERT_TRUE(run(sync_chat_after(dm, 0, 200)));
  EXPECT_EQ(PEER_READ_HIGHWATERS.peek().at(dm), 40) << "marks only rise";

  const auto latch = app_client_store::get_value<ReadLatchList>(kPeerReadHighwatersKey);
  ASSERT_TRUE(latch);
  ASSERT_EQ(latch->entries_size(), 1);
  EXPECT_EQ(latch->entries(0).chat_id(), dm);
  EXPECT_EQ(latch->entries(0).snowflake(), 40);
  // Drops the values in memory, so the 40 read next can only come from the stored latch.
  veltra::reset_all_global_signals();
  EXPECT_EQ(PEER_READ_HIGHWATERS.peek().at(dm), 40) << "read back from the store";
}

TEST_F(ChatHistory, AGroupDenialIsKeptAndTheChannelRestsEightSeconds) {
  seed("g1:c1", json::array({row(1, "hi")}));
  // The message is two spaces, which counts as blank and brings in the default text expected
  // below.
  refuse_history(404, {{"error", "group_deleted"}, {"message", "  "}});

  EXPECT_FALSE(run(sync_chat_history("g1:c1", 100, std::nullopt)));
  EXPECT_EQ(GROUP_ACCESS_DENIALS.peek().at("g1:c1"),
            (GroupAccessDenial{"group_deleted", "This group is no longer accessible."}));

  // One millisecond short of the rest. Both kinds of fetch are held back, although only a history
  // fetch was refused, and the query count stays at 1.
  clock_.advance(7999);
  EXPECT_FALSE(run(sync_chat_history("g1:c1", 100, std::nullopt)));
  EXPECT_FALSE(run(sync_chat_after("g1:c1", 1, 200)));
  EXPECT_EQ(history_queries().size(), 1u) << "nothing sent within 8000 ms of the refusal";

  // 7999 + 1 = 8000 ms: the rest is over and the next fetch reaches the server again.
  clock_.advance(1);
  auto page = run(sync_chat_history("g1:c1", 100, std::nullopt));
  ASSERT_TRUE(page);
  EXPECT_EQ(history_queries().size(), 2u);
  EXPECT_FALSE(GROUP_ACCESS_DENIALS.peek().contains("g1:c1")) << "cleared by the next success";
}

TEST_F(ChatHistory, RefusalsAreReadByStatusAndFetch) {
  struct Case {
    const char* what;
    // Chooses the fetch under test: sync_chat_after when true, sync_chat_history when false.
    bool gap_fill;
    int status;
    json body;
    // Without a value the whole denial map must be empty, not just this channel's entry.
    std::optional<GroupAccessDenial> denial;
    bool lobby_flag;
    // Whether a history fetch made straight after the failure is still held back.
    bool throttled;
  };
  // The pairs differ in one respect at a time: the lobby code on 403 and on 404 for a gap fill,
  // and a group code under a refusal and under a 500.
  const std::vector<Case> cases = {
      {"group refusal with a message", false, 403,
       json{{"error", "group_region_blocked"}, {"message", "Not in your region"}},
       GroupAccessDenial{"group_region_blocked", "Not in your region"}, false, true},
      {"history lobby check", false, 404, json{{"error", "lobby_age_unverified"}}, std::nullopt, true, true},
      {"gap-fill lobby check on 403", true, 403, json{{"error", "lobby_age_unverified"}}, std::nullopt, true,
       true},
      {"gap-fill does not read a 404 body", true, 404, json{{"error", "lobby_age_unverified"}}, std::nullopt,
       false, true},
      {"gap-fill ignores group codes", true, 403, json{{"error", "group_muted"}}, std::nullopt, false, true},
      {"a server error is not throttled", false, 500, json{{"error", "group_muted"}}, std::nullopt, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case uses channel g2:c1, so a denial, a raised flag or a rest left by one case would
    // otherwise decide the next.
    veltra::reset_all_global_signals();
    stand_in().reset();
    // The channel has a row, so the second fetch at the end of the loop can succeed once the
    // refusal is used up.
    seed("g2:c1", json::array({row(1, "hi")}));
    refuse_history(c.status, c.body);

    auto page = c.gap_fill ? run(sync_chat_after("g2:c1", 0, 200)) : run(sync_chat_history("g2:c1", 50, {}));
    EXPECT_FALSE(page);
    const auto& denials = GROUP_ACCESS_DENIALS.peek();
    if (c.denial) {
      ASSERT_TRUE(denials.contains("g2:c1"));
      EXPECT_EQ(denials.at("g2:c1"), *c.denial);
    } else {
      EXPECT_TRUE(denials.empty());
    }
    EXPECT_EQ(ui_flags::LOBBY_AGE_UNVERIFIED.peek(), c.lobby_flag);
    // This second fetch is the probe for the rest: it yields a page after the 500 and fails after
    // each 403 or 404.
    EXPECT_EQ(run(sync_chat_history("g2:c1", 50, {})).has_value(), !c.throttled);
  }
}

TEST_F(ChatHistory, UndecodableAnswerYieldsNothing) {
  // The status is 200, so the failure has to come from decoding the body and not from the status.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/messages"},
                        {"status", 200},
                        {"body", "not protobuf"},
                        {"count", 1}});
  EXPECT_FALSE(run(sync_chat_history("g3:c1", 50, std::nullopt)));
}

TEST_F(ChatHistory, OpenCallLinesOlderThan7800SecondsAreClosed) {
  const std::string channel = "g4:c1";
  // The ages sit on both sides of the limit: 7801 s is over 7800 and gets closed, while exactly
  // 7800 s stays open.
  const std::int64_t stale = id_aged(7801);
  const std::int64_t open_group = id_aged(7800, 1);
  const std::int64_t open_direct = id_aged(7000);  // newer, but not a group call
  const std::int64_t settled = id_aged(9000);
  seed(channel, json::array({
                    row(stale, "[app-call:c1:voice_1on1] Calling…"),
                    row(open_group, "[app-call:c2:video_group] Group call"),
                    row(open_direct, "[app-call:c3:voice_1on1] Calling…"),
                    row(settled, "[app-call:c4:voice_1on1:missed] Missed call"),
                }));
  // The cached text of c4 differs from its row on purpose: the row says missed, the cache says
  // ended after 60, and the cached outcome has to win.
  chat_local::save_chat_messages_local(channel,
                                       {
                                           stored(1, stale, "[app-call:c1:voice_1on1] Calling…"),
                                           stored(2, open_group, "[app-call:c2:video_group] Group call"),
                                           stored(3, settled, "[app-call:c4:voice_1on1:ended:60] Call"),
                                       });
  // Remembered under another channel, to show that a finished call is forgotten wherever it was
  // noted.
  calls::remember_group_call("g9:c1", "c4");  // finished in this page: forgotten

  ASSERT_TRUE(run(sync_chat_history(channel, 100, std::nullopt)));

  const auto messages = chat_local::load_cached_chat_messages(channel);
  ASSERT_TRUE(messages);
  EXPECT_EQ((*messages)[0].text(), "[app-call:c1:voice_1on1:ended:0] Call ended");
  EXPECT_EQ((*messages)[1].text(), "[app-call:c2:video_group] Group call") << "7800 s is not stale yet";
  EXPECT_EQ((*messages)[2].text(), "[app-call:c4:voice_1on1:ended:60] Call") << "an outcome is final";
  // c3 is newer than c2 but is a direct call, so c2 is the one announced; the g9:c1 entry is gone
  // because c4 has ended.
  EXPECT_EQ(calls::ACTIVE_GROUP_CALLS.peek(), (calls::GroupCallMap{{channel, "c2"}}));
  EXPECT_EQ(calls::ENDED_CALL_IDS.peek(), (calls::CallIdSet{"c1", "c4"}))
      << "the stale line and the settled one";
}

}  // namespace
}  // namespace tavik::history_sync
