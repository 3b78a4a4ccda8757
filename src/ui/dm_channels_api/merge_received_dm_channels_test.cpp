#include "src/ui/dm_channels_api/merge_received_dm_channels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/dm_channels_api/dm_follow_up_queue.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "veltra/testing/run.h"

namespace tavik::dm_channels_api {
namespace {

using inbound_dm_records::kReceivedDmChannelsKey;
using inbound_dm_records::RECEIVED_DM_CHANNELS;
using inbound_dm_records::ReceivedDmRecord;
using Kind = DmFollowUp::Kind;

// Ids compare as text, not as numbers, which decides their order in room(): peer(1000) sorts
// before peer(7), while peer(9) sorts after it.
std::string peer(int n) { return "tavikaccountid" + std::to_string(n); }
// The resolved DM chat with the signed-in account 7: the two ids in order.
std::string room(int n) { return "app-dm:" + std::min(peer(7), peer(n)) + "-" + std::max(peer(7), peer(n)); }

// Every summary gets the same last message id and no creation time, so among several of them only
// the server's order ranks the follow-ups unless a test sets last_message_id itself.
DmChannelSummary summary(std::string channel, std::string peer_id, std::string username,
                         std::string display) {
  return {.channel_id = std::move(channel),
          .peer_tavikaccountid = std::move(peer_id),
          .peer_username = std::move(username),
          .peer_display_name = std::move(display),
          .discovery_method = "phone",
          .last_message = "last words",
          .last_message_id = 77,
          .created_at = std::nullopt};
}

// A record as held before the merge. Its method, times, body and message id all differ from what
// summary() and the clock supply, so any of them being overwritten fails the comparison. The peer
// is left unset, which lets a test see the merge fill it in.
ReceivedDmRecord stored(std::string chat, std::string title, std::string label) {
  ReceivedDmRecord r;
  r.set_chat_id(std::move(chat));
  r.set_title(std::move(title));
  r.set_handle_label(std::move(label));
  r.set_discovery_method("username");
  r.set_first_seen_ts(100);
  r.set_last_seen_ts(200);
  r.set_last_body("kept");
  r.set_last_msg_id(5);
  return r;
}

// The record the merge should append for `s`. Title and label are passed separately because they
// differ for a chat without a label: the title is then the channel id and the label stays empty.
ReceivedDmRecord added(const DmChannelSummary& s, std::string title, std::string label, std::int64_t now) {
  ReceivedDmRecord r;
  r.set_chat_id(s.channel_id);
  r.set_title(std::move(title));
  r.set_discovery_method(s.discovery_method);
  r.set_handle_label(std::move(label));
  r.set_first_seen_ts(now);
  r.set_last_seen_ts(now);
  r.set_last_body(s.last_message);
  r.set_last_msg_id(s.last_message_id);
  r.set_peer_tavikaccountid(s.peer_tavikaccountid);
  return r;
}

// The stored record after the merge has taken the listed peer, which happens even when the chat
// keeps its title.
ReceivedDmRecord with_peer(ReceivedDmRecord r, int n) {
  r.set_peer_tavikaccountid(peer(n));
  return r;
}

// Each test starts signed in, so the merge has an own account id to compare peers and DM ids with;
// the signed-out test removes the session itself.
class MergeReceivedDmChannels : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    sign_in(kOwnToken);
  }
  void TearDown() override {
    veltra::testing::run_until_idle();
    StandInTest::TearDown();
  }
  // Whole seconds, computed as the merge computes its first and last seen times.
  static std::int64_t now() { return models::now_unix_ms() / 1000; }
  static std::size_t requests(std::string_view path) { return stand_in().requests("chat_api", path).size(); }
  // Waits for the follow-ups of a merge: `resolves` room resolutions and
  // `loads` history loads.
  static void await_follow_ups(std::size_t resolves, std::size_t loads) {
    // A failed ASSERT leaves only this helper, not the calling test, which goes on to its next
    // line.
    ASSERT_TRUE(veltra::testing::run_until(
        [&] { return requests("/v1/dm/resolve") >= resolves && requests("/v1/messages") >= loads; }));
    // The wait above ends as soon as the counts are reached; running on until idle gives surplus
    // requests time to arrive, so that the equality checks below can catch them.
    veltra::testing::run_until_idle();
    EXPECT_EQ(requests("/v1/dm/resolve"), resolves);
    EXPECT_EQ(requests("/v1/messages"), loads);
  }
};

TEST_F(MergeReceivedDmChannels, NewChannelsAreAddedUnderTheirLabelAndStartTheirFollowUps) {
  const std::vector<DmChannelSummary> summaries{
      summary(room(9), peer(9), "  nine ", "Nine Nine"),   // "@nine"
      summary(room(8), peer(8), " ", " Eight "),           // the display name
      summary(room(6), peer(6), "", ""),                   // no label: titled by its id
      summary("channel-uuid-1", peer(5), "", "Group DM"),  // not a DM id: no resolution
  };
  const std::int64_t before = now();
  merge_received_dm_channels(summaries);
  const std::int64_t after = now();
  // The merge reads the wall clock once; a slow run may cross a second.
  std::vector<ReceivedDmRecord> got = RECEIVED_DM_CHANNELS.peek();
  ASSERT_FALSE(got.empty());
  // All four records must carry this one time, since the merge reads the clock before its loop;
  // the bounds allow for a second passing during the call.
  const std::int64_t at = got[0].first_seen_ts();
  EXPECT_TRUE(at >= before && at <= after) << at << " outside " << before << ".." << after;
  const std::vector<ReceivedDmRecord> expected{
      added(summaries[0], "@nine", "@nine", at), added(summaries[1], "Eight", "Eight", at),
      added(summaries[2], room(6), "", at), added(summaries[3], "Group DM", "Group DM", at)};
  EXPECT_EQ(got, expected);
  // The change must also reach the store, not only the in-memory list.
  EXPECT_EQ(app_client_store::get_value<inbound_dm_records::ReceivedDmChannelsList>(kReceivedDmChannelsKey)
                ->entries_size(),
            4);
  // Four chats were added but only three have a DM id, so there are three resolutions and four
  // history loads.
  await_follow_ups(3, 4);
  // A set, because the order of arrival is not at issue here; the order of starting is checked
  // through dm_follow_ups alone in the next test.
  std::set<std::string> resolved;
  for (const auto& r : stand_in().requests("chat_api", "/v1/dm/resolve")) {
    for (int n : {9, 8, 6}) {
      if (r.at("body_text").get<std::string>().find(peer(n)) != std::string::npos) resolved.insert(peer(n));
    }
  }
  EXPECT_EQ(resolved, (std::set<std::string>{peer(9), peer(8), peer(6)}));
}

// Calls the pure planning function, so no request is sent. The channel without a DM id is passed
// over in the first group yet keeps its place in the second.
TEST_F(MergeReceivedDmChannels, FollowUpsResolveEveryAddedRoomBeforeAnyHistoryLoad) {
  EXPECT_EQ(dm_follow_ups({{room(9), peer(9)}, {"channel-uuid-1", peer(5)}, {room(8), peer(8)}}),
            (std::vector<DmFollowUp>{{Kind::resolve_room, peer(9)},
                                     {Kind::resolve_room, peer(8)},
                                     {Kind::load_history, room(9)},
                                     {Kind::load_history, "channel-uuid-1"},
                                     {Kind::load_history, room(8)}}));
  EXPECT_TRUE(dm_follow_ups({}).empty());
}

TEST_F(MergeReceivedDmChannels, AStoredChatTakesALabelOnlyWhileItIsTitledByItsId) {
  // Three starting points: titled by its id and about to get a name, already named, and titled by
  // its id with only blank names listed.
  RECEIVED_DM_CHANNELS.set(
      {stored(room(9), room(9), ""), stored(room(8), "Eighty", "Eighty"), stored(room(6), room(6), "")});
  // For room(6) both names trim to nothing, so the merge stops after setting the peer. For room(8)
  // the title "Eighty" is not the chat id, so "@eight" is ignored.
  merge_received_dm_channels({summary(room(9), peer(9), "nine", ""), summary(room(8), peer(8), "eight", ""),
                              summary(room(6), peer(6), " ", "  ")});
  EXPECT_EQ(RECEIVED_DM_CHANNELS.peek(), (std::vector{with_peer(stored(room(9), "@nine", "@nine"), 9),
                                                      with_peer(stored(room(8), "Eighty", "Eighty"), 8),
                                                      with_peer(stored(room(6), room(6), ""), 6)}))
      << "only the names and the listed peer: times, last body and id stay";
  veltra::testing::run_until_idle();
  EXPECT_EQ(requests("/v1/dm/resolve") + requests("/v1/messages"), 0u) << "a rename starts nothing";
}

TEST_F(MergeReceivedDmChannels, TakenLabelsAreSkipped) {
  RECEIVED_DM_CHANNELS.set({stored(room(9), "@nine", "@nine")});
  // Labels are compared whole, whichever name they came from: the display name "@eight" collides
  // with the user name "eight" once that has its "@". The repeated room(3) is found by its chat id
  // before labels are looked at, and as its title is now "@three" nothing changes.
  merge_received_dm_channels({
      summary(room(5), peer(5), "nine", ""),  // a stored entry has the label
      summary(room(8), peer(8), "eight", ""),
      summary(room(4), peer(4), "", "@eight"),  // taken by the one added above
      summary(room(3), peer(3), "three", ""),
      summary(room(3), peer(3), "three", ""),  // the same new channel again
  });
  std::vector<std::string> chats;
  for (const auto& r : RECEIVED_DM_CHANNELS.peek()) chats.push_back(r.chat_id());
  EXPECT_EQ(chats, (std::vector<std::string>{room(9), room(8), room(3)}));
  // Only room(8) and room(3) were added; the stored room(9) starts nothing.
  await_follow_ups(2, 2);
}

TEST_F(MergeReceivedDmChannels, OwnChatsAndTheNotesRowAreSkippedAndNothingIsStored) {
  api::MeResp me;
  me.set_tavikaccountid(peer(7));
  me.set_username("seven");
  app_client_store::set_value(local_store::kMeCacheKey, me);
  // Makes room(2) the user's own chat although its summary lists peer 2, so the skip must come
  // from the chat id rather than from the listed peer.
  chat_open::remember_dm_peer_account_number(room(2), 7);
  merge_received_dm_channels({
      summary(room(1), peer(7), "seven", ""),  // the peer is the signed-in account
      summary(room(2), peer(2), "two", ""),    // the chat's stored peer is the user
      summary("self", "", "", "Notes"),
  });
  EXPECT_TRUE(RECEIVED_DM_CHANNELS.peek().empty());
  // The merge reported no change, so not even an empty list may be written under the key.
  EXPECT_EQ(app_client_store::detail::find_bytes(kReceivedDmChannelsKey), nullptr);
  merge_received_dm_channels({});
  EXPECT_EQ(app_client_store::detail::find_bytes(kReceivedDmChannelsKey), nullptr);
  veltra::testing::run_until_idle();
  EXPECT_EQ(requests("/v1/dm/resolve") + requests("/v1/messages"), 0u);
}

TEST_F(MergeReceivedDmChannels, AChatOfTwoOtherAccountsIsDroppedAndOnlyTheNewestAreFollowedUp) {
  // Keeps the room resolutions unanswered, so the follow-ups are still waiting or running when
  // they are counted below.
  stand_in().add_fault({{"path", "/v1/dm/resolve"}, {"service", "chat_api"}, {"action", "hang"}});
  // Both ids name two accounts other than 7. The second has no peer at all, so the id alone must
  // be enough to drop it.
  std::vector<DmChannelSummary> summaries{
      summary("app-dm:tavikaccountid77701-tavikaccountid77702", peer(77701), "someone", ""),
      summary("app-dm:tavikaccountid8-tavikaccountid9", "", "", ""),
  };
  // Listed oldest first: the last message ids grow with n.
  const int listed = static_cast<int>(3 * kDmBackgroundFollowUps);
  for (int n = 0; n < listed; ++n) {
    // No names, hence no labels, so none of these chats can be skipped for a taken label.
    DmChannelSummary s = summary(room(1000 + n), peer(1000 + n), "", "");
    // Overrides the shared id so that the last listed chat is the newest, the reverse of the
    // server's order; picking by position would choose the wrong chats.
    s.last_message_id = 5000 + n;
    summaries.push_back(std::move(s));
  }
  merge_received_dm_channels(summaries);
  const std::vector<ReceivedDmRecord>& got = RECEIVED_DM_CHANNELS.peek();
  ASSERT_EQ(got.size(), static_cast<std::size_t>(listed));
  EXPECT_EQ(got.front().chat_id(), room(1000)) << "every chat of the user is listed";
  std::vector<std::string> newest;
  // Walks down from the highest n, giving the last kDmBackgroundFollowUps chats listed, newest
  // first.
  for (int n = listed - 1; n >= listed - static_cast<int>(kDmBackgroundFollowUps); --n)
    newest.push_back(room(1000 + n));
  const auto owed = app_client_store::get_value<store::StringListValue>(kDmHistoryOwedKey);
  ASSERT_TRUE(owed);
  EXPECT_EQ(std::vector<std::string>(owed->values().begin(), owed->values().end()), newest)
      << "the newest pages only, newest first";
  // Each followed chat has one resolution and one history load, and none has completed yet.
  EXPECT_EQ(dm_follow_up_progress().waiting + dm_follow_up_progress().running, 2 * kDmBackgroundFollowUps);
  app_client_store::testing::start_fresh_account();
  stand_in().reset();
}

// The same summary is skipped as the user's own in the test above; without a signed-in id there is
// nothing to compare the peer with, so it is added.
TEST_F(MergeReceivedDmChannels, SignedOutNoPeerCountsAsTheUser) {
  app_client_store::remove_value("tavikaccountid_session");
  merge_received_dm_channels({summary(room(1), peer(7), "seven", "")});
  ASSERT_EQ(RECEIVED_DM_CHANNELS.peek().size(), 1u);
  EXPECT_EQ(RECEIVED_DM_CHANNELS.peek()[0].title(), "@seven");
}

}  // namespace
}  // namespace tavik::dm_channels_api
