/*
 * Feeds encoded frames to dispatch_wire_frame and checks what they leave behind: global signals,
 * the client store, posted notifications, log lines and outbound frames. The Dispatch fixture
 * signs an account in, runs on a virtual clock and supplies the send helpers; GroupPreviews adds
 * one group with one channel. Most arms take effect within the call, but typing frames wait for
 * the end of the loop's turn and the work behind Ready runs as tasks, so those tests run the loop
 * before they look. State is global, so tests that reuse it between steps reset it or compare
 * against a value taken just before.
 */
#include "src/ui/call_runtime/dispatch_wire_frame.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/call_runtime/live_messages/live_messages.h"
#include "src/ui/call_runtime/open_group_refresh.h"
#include "src/ui/call_runtime/ready_pull.h"
#include "src/ui/call_runtime/realtime_log.h"
#include "src/ui/call_runtime/typing_peers.h"
#include "src/ui/calls/call_registries.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/last_delivered.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/reaction_index.h"
#include "src/ui/chat_messages_api/recent_messages/channel_recent_messages.h"
#include "src/ui/chat_messages_api/send_result.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/mod/globals/chat_view_globals.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/contact_card/friend_state/friend_tags.h"
#include "src/ui/contact_card/friend_state/incoming_requests.h"
#include "src/ui/dm_channels_api/dm_follow_up_queue.h"
#include "src/ui/group_previews/group_preview_state.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/read_state_api/peer_read_highwaters.h"
#include "src/ui/state/dm_genesis/channel_locks.h"
#include "src/ui/state/dm_genesis/group_locks.h"
#include "src/ui/state/home_notifications/home_feed.h"
#include "src/ui/state/home_notifications/live_home_events.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "src/ui/state/user_content/pinned_by_channel.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "veltra/testing/fake_desktop.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"
#include "wire/outbound_frames.h"
#include "wire/wire_frame_codec.h"

namespace tavik::call_runtime {
namespace {

constexpr const char* kMe = "tavikaccountid7";  // StandInTest signs this account in
constexpr const char* kPeer = "tavikaccountid9";
// The id itself names both members, which is what lets a frame from a third account be told apart
// without any stored record of the chat.
constexpr const char* kDm = "app-dm:tavikaccountid7-tavikaccountid9";
constexpr const char* kNotes = "self-notes-room";
constexpr const char* kGroupChannel = "grp-1:general";
// Zero point of the time held in message ids, in Unix milliseconds; id_at subtracts it.
constexpr std::int64_t kEpochMs = 1'704'067'200'000;

// Builds a message id for a given time: milliseconds since kEpochMs above the low 22 bits. For
// 1'767'225'000'000 the difference is 63'157'800'000, shifted left by 22. The low part tells ids
// of one millisecond apart and has to stay below 4'194'304, or it would run into the time.
std::int64_t id_at(std::int64_t unix_ms, std::int64_t low = 0) { return ((unix_ms - kEpochMs) << 22) | low; }

// Copies the raw bytes of the whole store, as the empty prefix matches every key. Comparing two
// copies shows a write to any record, including ones a test doesn't know by name.
std::map<std::string, std::string> store_snapshot() {
  std::map<std::string, std::string> out;
  for (const auto& key : app_client_store::keys_with_prefix("")) {
    out[key] = *app_client_store::detail::find_bytes(key);
  }
  return out;
}

// Base of the tests here. The parent's SetUp runs first and its TearDown last, so the throttle and
// the outbound queue are cleared while the parent's setup is still in place. Taking the outbound
// frames at both ends discards what setup or an earlier test queued, so a test that counts frames
// sees its own.
class Dispatch : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    signal_queue::testing::reset_refresh_tick_throttle();
    wire::take_outbound_frames();
  }
  void TearDown() override {
    wire::take_outbound_frames();
    // A deferred refresh bump waits on this test's clock.
    signal_queue::testing::reset_refresh_tick_throttle();
    StandInTest::TearDown();
  }

  // Goes through the real encoder, so the dispatcher decodes bytes as it would for a frame from
  // the service, and unset fields arrive as unset.
  static void send(const wire::WireFrame& frame) { dispatch_wire_frame(wire::encode_wire_frame(frame)); }

  static void message(std::string chat, std::int64_t id, std::string author, std::string body,
                      std::string slug = "", std::optional<std::string> nonce = std::nullopt) {
    wire::WireFrame frame;
    auto* m = frame.mutable_message();
    m->set_channel_id(std::move(chat));
    m->set_message_id(id);
    m->set_author_id(std::move(author));
    m->set_author_slug(std::move(slug));
    m->set_body(std::move(body));
    // Set only when given: a message without a nonce differs from one with an empty nonce, and the
    // merging of own notes depends on it.
    if (nonce) m->set_client_nonce(*nonce);
    send(frame);
  }

  // True when the refresh counter moved since the last call.
  bool ticked() {
    const auto now = signal_queue::REFRESH_TICK.peek();
    const bool moved = now != last_tick_;
    last_tick_ = now;
    // Without this reset a second change shortly after the first could have its bump held back,
    // and the next call would wrongly report no change.
    signal_queue::testing::reset_refresh_tick_throttle();
    return moved;
  }

  // Counts a chat that has no list as 0, where a plain at() would throw. Tests can so ask about
  // chats whose messages were all dropped.
  static std::size_t live_count(const std::string& chat) {
    const auto& chats = LIVE_MESSAGES.peek().by_chat;
    const auto it = chats.find(chat);
    return it == chats.end() ? 0 : it->second.size();
  }

  // Starts ten minutes after 1'767'225'000'000, the time most message ids here are built from, so
  // those messages lie in the recent past. Time moves only when a test advances it.
  veltra::testing::VirtualClock clock_{1'767'225'600'000};
  veltra::testing::FakeNotifier notifier_;
  // Taken when the fixture is built, so the first ticked() of a test also covers bumps from its
  // setup. Tests that care about a single frame call ticked() once beforehand and ignore the
  // result.
  std::uint64_t last_tick_ = signal_queue::REFRESH_TICK.peek();
  int recoveries_ = 0;
};

// --- decoding and the arms that change nothing ---

TEST_F(Dispatch, UndecodableAndEmptyFramesAreDroppedWithTheirWarnings) {
  // The two inputs fail at different points. The empty string is a valid protobuf message with
  // nothing set, so it reaches the check for a missing arm; three 0xff bytes are a field tag that
  // never ends, so decoding itself fails.
  veltra::testing::LogCapture log(realtime_log());
  dispatch_wire_frame("");
  dispatch_wire_frame("\xff\xff\xff");
  const auto text = log.text();
  EXPECT_NE(text.find("wt: inbound WireFrame had no oneof set — dropping"), std::string::npos) << text;
  EXPECT_NE(text.find("wt: inbound frame failed protobuf decode — dropping"), std::string::npos) << text;
}

// Sends each frame on its own and compares the whole store after each, so a failure prints the
// frame that wrote something. The live list, the refresh counter and the outbound queue are
// checked once at the end, since a change by any of the frames would still show there.
TEST_F(Dispatch, IgnoredArmsChangeNothing) {
  std::vector<wire::WireFrame> frames(14);
  frames[0].mutable_ping();
  frames[1].mutable_pong();
  frames[2].mutable_keep_alive();
  frames[3].mutable_subscribe()->set_channel_id(kDm);
  frames[4].mutable_subscribe_batch()->add_channel_ids(kDm);
  frames[5].mutable_retract()->set_msg_id(5);
  // A second mutable call returns the same sub-message, so the frame carries both the message id
  // and the chat.
  frames[5].mutable_retract()->set_channel_id(kDm);
  frames[6].mutable_replay_done()->set_topic("t");
  frames[7].mutable_event_frame()->set_kind("k");
  // A delete is normally applied; this one names no chat, so it belongs with the frames that
  // change nothing.
  frames[8].mutable_delete_message()->set_msg_id(3);
  frames[9].mutable_brainrot_gift()->set_channel_id(kDm);
  frames[10].mutable_encryption_change()->set_channel_id(kDm);
  frames[11].mutable_member_archived();
  frames[12].mutable_media_swap()->set_channel_id(kDm);
  frames[13].mutable_subscribe_groups()->add_group_ids("g");
  const auto before = store_snapshot();
  for (const auto& frame : frames) {
    send(frame);
    EXPECT_EQ(store_snapshot(), before) << frame.ShortDebugString();
  }
  EXPECT_TRUE(LIVE_MESSAGES.peek().by_chat.empty());
  EXPECT_FALSE(ticked());
  EXPECT_TRUE(wire::take_outbound_frames().empty());
}

// --- messages ---

TEST_F(Dispatch, AMessageFromAnotherDeviceOfTheUserIsLiveButNotAnInboundDm) {
  // The author is the signed-in account, so the message joins the live list and bumps the refresh
  // counter, but both inbound lists stay empty: those hold what others wrote.
  message(kDm, id_at(1'767'225'000'000), kMe, "hi from my phone", "me");
  EXPECT_EQ(live_count(kDm), 1u);
  EXPECT_EQ(LIVE_MESSAGES.peek().by_chat.at(kDm)[0].sender_id(), kMe);
  EXPECT_TRUE(ticked());
  EXPECT_TRUE(inbound_dm_records::INBOUND_DM_MESSAGES.peek().empty());
  EXPECT_TRUE(inbound_dm_records::RECEIVED_DM_CHANNELS.peek().empty());
}

// With no slug to show, the record falls back to the chat id as its label and is marked
// "opaque-dm". Compare the Ready test, where a user name turns into the label "@nine".
TEST_F(Dispatch, AStrangersDmWithoutASlugIsRecordedUnderItsChatIdAsOpaque) {
  const std::int64_t id = id_at(1'767'225'000'000);
  message(kDm, id, kPeer, "hello there");
  ASSERT_EQ(inbound_dm_records::RECEIVED_DM_CHANNELS.peek().size(), 1u);
  const auto& entry = inbound_dm_records::RECEIVED_DM_CHANNELS.peek()[0];
  EXPECT_EQ(entry.chat_id(), kDm);
  EXPECT_EQ(entry.handle_label(), kDm);
  EXPECT_EQ(entry.discovery_method(), "opaque-dm");
  EXPECT_EQ(entry.last_msg_id(), id);
  EXPECT_EQ(inbound_dm_records::INBOUND_DM_MESSAGES.peek().size(), 1u);
  // The live copy carries the snowflake's time, and the chat's delivered mark moved.
  EXPECT_EQ(LIVE_MESSAGES.peek().by_chat.at(kDm)[0].sent_at_ts(), 1'767'225'000);
  EXPECT_EQ(app_client_store::get_value<store::I64Value>(local_store::last_delivered_key(kDm))->value(), id);
}

// The time is the id shifted right by 22 plus the epoch. The largest id gives 2'199'023'255'551 ms
// after the epoch and the smallest gives about as much before it, so both sums fit in 64 bits. The
// list is in order of arrival, not of id, which is why index 0 is the largest and index 1 the
// smallest.
TEST_F(Dispatch, MessageIdsAtTheEdgesOfTheRangeGiveATimeWithoutOverflow) {
  message(kGroupChannel, std::numeric_limits<std::int64_t>::max(), kPeer, "huge");
  message(kGroupChannel, std::numeric_limits<std::int64_t>::min(), kPeer, "negative");
  message(kGroupChannel, -1, kPeer, "minus one");
  ASSERT_EQ(live_count(kGroupChannel), 3u);
  const auto& list = LIVE_MESSAGES.peek().by_chat.at(kGroupChannel);
  EXPECT_GT(list[0].sent_at_ts(), 1'704'067'200);
  EXPECT_LT(list[1].sent_at_ts(), 1'704'067'200);
}

TEST_F(Dispatch, TheLiveListOfAChatKeepsItsNewest300) {
  // One more than the limit: the list grows at the back and drops from the front, so m1 goes and
  // m2 to m301 remain.
  for (int i = 1; i <= 301; ++i) message(kGroupChannel, i, kPeer, "m" + std::to_string(i));
  const auto& list = LIVE_MESSAGES.peek().by_chat.at(kGroupChannel);
  ASSERT_EQ(list.size(), 300u);
  EXPECT_EQ(list.front().text(), "m2");
  EXPECT_EQ(list.back().text(), "m301");
}

// Only a line that has a group kind and no outcome counts as a running group call. The second line
// is a call of two, and the third already ended, so neither replaces gc1 as the chat's entry.
TEST_F(Dispatch, ARunningGroupCallsChatIsRemembered) {
  message(kGroupChannel, 10, kPeer, "[app-call:gc1:voice_group] Group call");
  message(kGroupChannel, 11, kPeer, "[app-call:c2:voice_1on1] Call");
  message(kGroupChannel, 12, kPeer, "[app-call:gc3:video_group:ended:5] Call ended");
  EXPECT_EQ(calls::ACTIVE_GROUP_CALLS.peek(), (calls::GroupCallMap{{kGroupChannel, "gc1"}}));
}

// Builds one stored note. The server id and the nonce are left unset unless given, because an
// unsent note is recognised by having no server id, and a set 0 or empty string would not mean the
// same.
store::SelfNoteRecord note(std::uint32_t id, std::string text, std::int64_t created,
                           std::optional<std::int64_t> server = std::nullopt,
                           std::optional<std::string> nonce = std::nullopt) {
  store::SelfNoteRecord r;
  r.set_id(id);
  r.set_text(std::move(text));
  r.set_created_at(created);
  r.set_origin("self");
  if (server) r.set_server_message_id(*server);
  if (nonce) r.set_client_nonce(*nonce);
  return r;
}

// Walks through the ways an own message can meet the stored notes. The three notes are chosen so
// that each frame fits just one of them: by server id, then by nonce, then by text. The last frame
// fits none and becomes a new note. Later steps build on earlier ones, so their order matters.
TEST_F(Dispatch, OwnNotesMergeIntoTheSelfNoteRecords) {
  store::SelfNoteRecordsList list;
  *list.add_entries() = note(1, "known", 100, 50);
  *list.add_entries() = note(2, "sent with nonce", 200, std::nullopt, "n2");
  *list.add_entries() = note(3, "plain unsent", 300);
  self_notes::SELF_NOTES.set(list);

  // a: the server id is known already.
  message(kNotes, 50, kMe, "changed elsewhere");
  // Here the stored text wins: once the server id is known the frame counts as a repeat, and its
  // body is not taken.
  EXPECT_EQ(self_notes::SELF_NOTES.peek().entries(0).text(), "known");
  // b: the nonce matches; the server's body wins.
  message(kNotes, 60, kMe, "edited text", "", "n2");
  EXPECT_EQ(self_notes::SELF_NOTES.peek().entries(1).server_message_id(), 60);
  EXPECT_EQ(self_notes::SELF_NOTES.peek().entries(1).text(), "edited text");
  // c: an unsent record with exactly the body takes the id and the nonce.
  message(kNotes, 70, kMe, "plain unsent", "", "n3");
  // With no matching id or nonce, equal text is the last way to recognise the note. It then gets
  // both values, so a repeat of the frame would be recognised by its id.
  EXPECT_EQ(self_notes::SELF_NOTES.peek().entries(2).server_message_id(), 70);
  EXPECT_EQ(self_notes::SELF_NOTES.peek().entries(2).client_nonce(), "n3");
  // d: a new note from the Home feed, numbered after the highest id.
  wire::WireFrame frame;
  auto* m = frame.mutable_message();
  m->set_channel_id(kNotes);
  m->set_message_id(80);
  m->set_author_id(kMe);
  m->set_body("from home");
  m->set_msg_kind("self-note-home");
  send(frame);
  const auto& entries = self_notes::SELF_NOTES.peek().entries();
  ASSERT_EQ(entries.size(), 4);
  // Looked up by text, so the test doesn't depend on where in the list a new note goes.
  const auto added =
      std::find_if(entries.begin(), entries.end(), [](const auto& r) { return r.text() == "from home"; });
  ASSERT_NE(added, entries.end());
  // The highest id before was 3, so the new note gets 4.
  EXPECT_EQ(added->id(), 4u);
  EXPECT_EQ(added->origin(), "home");
  EXPECT_EQ(added->server_message_id(), 80);
  // Read back from the store rather than the signal, to show that the merged list was saved as
  // well.
  EXPECT_EQ(
      app_client_store::get_value<store::SelfNoteRecordsList>(self_notes::kSelfNotesKey)->entries_size(), 4);
  // Own notes reach the live list too, and never the inbound records.
  EXPECT_EQ(live_count(kNotes), 4u);
  EXPECT_TRUE(inbound_dm_records::INBOUND_DM_MESSAGES.peek().empty());
}

// --- friend frames ---

struct FriendshipRow {
  const char* action;
  const char* text;  // empty: no notification
  bool accepted_after;
  bool deleted_after;
};

// Runs each action against the same starting state: the peer is in the pending set and the
// incoming set by id, and in the request list by user name. Actions that answer a request empty
// all three, while removing, blocking and unblocking leave them. One notification is expected per
// action.
TEST_F(Dispatch, FriendshipActionsChangeTheSetsAndTellTheUser) {
  const FriendshipRow rows[] = {
      {"accepted", "ann accepted your friend request.", true, false},
      {"accept", "ann accepted your friend request.", true, false},
      {"declined", "ann declined your friend request.", false, false},
      {"cancelled", "ann cancelled their friend request.", false, false},
      {"removed", "ann removed you from their friends list.", false, true},
      {"blocked_incoming", "ann has blocked you.", false, false},
      {"unblocked", "ann has unblocked you.", false, false},
  };
  for (const auto& row : rows) {
    // Each row needs a fresh store and a new sign-in; otherwise the friend accepted in the first
    // row would still be there in the third, which expects no accepted friend.
    app_client_store::testing::start_fresh_account();
    sign_in(kToken);
    notifier_.posted.clear();
    friend_state::add_pending_friend_request(kPeer);
    friend_state::add_incoming_friend_request(kPeer);
    friend_state::append_incoming_friend_request("ann", "username");
    wire::WireFrame frame;
    auto* e = frame.mutable_friendship_event();
    e->set_action(row.action);
    e->set_other_id(kPeer);
    e->set_other_username("ann");
    send(frame);
    SCOPED_TRACE(row.action);
    ASSERT_EQ(notifier_.posted.size(), 1u);
    EXPECT_EQ(notifier_.posted[0].body, row.text);
    EXPECT_EQ(friend_state::ACCEPTED_FRIENDS.peek().contains(kPeer), row.accepted_after);
    EXPECT_EQ(friend_state::DELETED_FRIENDS.peek().contains(kPeer), row.deleted_after);
    // The prefix test covers both spellings, "accepted" and "accept". With "declined" and
    // "cancelled" these are the actions after which no request may be left.
    const bool answered = std::string_view(row.action).starts_with("accept") ||
                          std::string_view(row.action) == "declined" ||
                          std::string_view(row.action) == "cancelled";
    EXPECT_EQ(friend_state::PENDING_FRIEND_REQUESTS.peek().contains(kPeer), !answered);
    EXPECT_EQ(friend_state::INCOMING_FRIEND_REQUESTS.peek().contains(kPeer), !answered);
    EXPECT_EQ(friend_state::INCOMING_REQUEST_LIST.peek().empty(), answered);
  }
}

// An action the user took on another device still has to change the friend sets, but telling the
// user about it would be noise, so neither a notification nor a feed entry appears. The second
// half reuses the frame with an action outside the known ones, which only leaves a warning.
TEST_F(Dispatch, ASelfInitiatedFriendshipEventPostsNothingAndAnUnknownActionWarns) {
  wire::WireFrame frame;
  auto* e = frame.mutable_friendship_event();
  e->set_action("accepted");
  e->set_other_id(kPeer);
  e->set_self_initiated(true);
  send(frame);
  EXPECT_TRUE(friend_state::ACCEPTED_FRIENDS.peek().contains(kPeer));
  EXPECT_TRUE(notifier_.posted.empty());
  EXPECT_TRUE(home_notifications::HOME_FEED_EVENTS.peek().empty());

  // Opened only after the first frame, so the captured text belongs to the unknown action alone.
  veltra::testing::LogCapture log(veltra::log::logger("app::ui::app::friend_graph"));
  e->set_action("poke");
  e->set_self_initiated(false);
  send(frame);
  EXPECT_NE(log.text().find("unknown friendship_event action"), std::string::npos);
  EXPECT_TRUE(notifier_.posted.empty());
}

// Returns the frame unsent, so that a test can add tags, a display name or a direction before it
// goes out.
wire::WireFrame friend_request(std::string id, std::string username, std::string source = "username") {
  wire::WireFrame frame;
  auto* r = frame.mutable_friend_request();
  r->set_sender_id(std::move(id));
  r->set_sender_username(std::move(username));
  r->set_discovery_source(std::move(source));
  return frame;
}

// A request names its sender by the key its list keeps; the events that
// follow name the person where the name is known.
TEST_F(Dispatch, FriendNotificationsNameThePersonWhereTheNameIsKnown) {
  wire::WireFrame request = friend_request(kPeer, "pat");
  request.mutable_friend_request()->set_sender_display_name("Pat Ng");
  send(request);
  ASSERT_EQ(notifier_.posted.size(), 1u);
  EXPECT_EQ(notifier_.posted[0].title, "pat");
  EXPECT_EQ(notifier_.posted[0].body, "pat has sent you a friend request, found you by username.");
  EXPECT_EQ(friend_state::INCOMING_REQUEST_LIST.peek().back().name(), "pat") << "kept under the user name";

  wire::WireFrame event;
  event.mutable_friendship_event()->set_action("cancelled");
  event.mutable_friendship_event()->set_other_id(kPeer);
  event.mutable_friendship_event()->set_other_username("pat");
  send(event);
  // The event carries only the user name, so the display name in this text must have been kept
  // from the request. The entry in the request list is still found by the user name.
  EXPECT_EQ(notifier_.posted.back().body, "Pat Ng cancelled their friend request.");
  EXPECT_TRUE(friend_state::INCOMING_REQUEST_LIST.peek().empty()) << "the request under its user name goes";
}

// Without a user name the request is listed under the sender's account id, and the answer, which
// has no name either, must find it there. The notification then falls back to "app-account-"
// followed by the id.
TEST_F(Dispatch, AnAnsweredRequestFromASenderWithoutAUserNameGoesAway) {
  send(friend_request(kPeer, ""));
  ASSERT_EQ(friend_state::INCOMING_REQUEST_LIST.peek().size(), 1u);
  EXPECT_EQ(friend_state::INCOMING_REQUEST_LIST.peek()[0].name(), kPeer);
  wire::WireFrame frame;
  frame.mutable_friendship_event()->set_action("cancelled");
  frame.mutable_friendship_event()->set_other_id(kPeer);
  send(frame);
  EXPECT_TRUE(friend_state::INCOMING_REQUEST_LIST.peek().empty());
  EXPECT_FALSE(friend_state::INCOMING_FRIEND_REQUESTS.peek().contains(kPeer));
  EXPECT_EQ(notifier_.posted.back().body,
            std::string("app-account-") + kPeer + " cancelled their friend request.");
}

// Sends each request twice from a new sender. The first must give one notification and one list
// entry with the label for its source; the second must add nothing. An unknown source gets the
// label "your profile", and "group:g1" is cut down to "group".
TEST_F(Dispatch, FriendRequestsAreRecordedOnceWithTheirSourceLabel) {
  struct Row {
    const char* source;
    const char* label;
    const char* found;
  } rows[] = {{"username", "username", "by username"},
              {"phone", "phone number", "by phone number"},
              {"nearby", "Nearby", "by nearby"},
              {"profile_link", "profile link", "by your profile link"},
              {"group:g1", "group", ""},
              {"elsewhere", "your profile", ""}};
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.source);
    // Ids run from 20 to 25 and names from user0 to user5, so no row is taken for a repeat of an
    // earlier one. The counter is raised on the next line, after both have used it.
    const std::string id = "tavikaccountid" + std::to_string(20 + n);
    const std::string name = "user" + std::to_string(n++);
    notifier_.posted.clear();
    send(friend_request(id, name, row.source));
    ASSERT_EQ(notifier_.posted.size(), 1u);
    EXPECT_EQ(friend_state::INCOMING_REQUEST_LIST.peek().back().source(), row.label);
    // An empty text means that the row doesn't check the notification's wording, only that there
    // is one.
    if (*row.found)
      EXPECT_EQ(notifier_.posted[0].body,
                name + " has sent you a friend request, found you " + row.found + ".");
    // Again from the same sender: nothing more.
    send(friend_request(id, name, row.source));
    EXPECT_EQ(notifier_.posted.size(), 1u);
  }
  // Six entries after twelve frames: the repeats did not reach the list either.
  EXPECT_EQ(friend_state::INCOMING_REQUEST_LIST.peek().size(), std::size(rows));
}

// Two frames with different rules. Tags on a request are held against the presets, where case
// counts, so "School" stays and "school" goes; a tags-changed frame replaces the friend's whole
// entry with what it carries. Tags from a request without a sender id have no one to belong to and
// are dropped.
TEST_F(Dispatch, TagsReplaceAFriendsEntryAndARequestsTagsCountAsARecentEdit) {
  auto request = friend_request(kPeer, "nine");
  request.mutable_friend_request()->add_tags("School");
  request.mutable_friend_request()->add_tags("school");  // not a preset: dropped
  send(request);
  EXPECT_EQ(friend_state::FRIEND_TAGS.peek().at(kPeer), (std::vector<std::string>{"School"}));
  // The edit is stamped with the virtual clock's time, which has not moved since the frame was
  // sent, so an exact comparison works.
  EXPECT_EQ(user_state_sync::RECENT_FRIEND_TAG_EDITS->at(kPeer), models::now_unix_ms());
  auto no_id = friend_request("", "ten");
  no_id.mutable_friend_request()->add_tags("Work");
  send(no_id);
  EXPECT_EQ(friend_state::FRIEND_TAGS.peek().size(), 1u);

  wire::WireFrame change;
  change.mutable_friendship_tags_changed()->set_other_id(kPeer);
  change.mutable_friendship_tags_changed()->add_tags("family");
  send(change);
  EXPECT_EQ(friend_state::FRIEND_TAGS.peek().at(kPeer), (std::vector<std::string>{"family"}));
  change.mutable_friendship_tags_changed()->clear_tags();
  send(change);
  // An empty tag list removes the friend's entry instead of keeping an empty one. The stored
  // record itself must remain, as an empty map, which the next check confirms.
  EXPECT_TRUE(friend_state::FRIEND_TAGS.peek().empty());
  EXPECT_TRUE(app_client_store::get_value<store::StringListMapValue>(friend_state::kFriendTagsKey));
}

// With the direction "sent" the frame mirrors the user's own request, so the recipient is the
// person who matters. It goes into the pending set and must not appear as an incoming request or
// raise a notification.
TEST_F(Dispatch, ARequestSentFromAnotherDeviceIsPendingOnly) {
  wire::WireFrame frame;
  frame.mutable_friend_request()->set_direction("sent");
  frame.mutable_friend_request()->set_recipient_id(kPeer);
  send(frame);
  EXPECT_TRUE(friend_state::PENDING_FRIEND_REQUESTS.peek().contains(kPeer));
  EXPECT_TRUE(friend_state::INCOMING_REQUEST_LIST.peek().empty());
  EXPECT_TRUE(notifier_.posted.empty());
}

// A request may fill a gap in the profile cache but not replace what is there. The first sender is
// unknown, so an entry appears and the version rises by one; the lookup in lower case shows that
// case doesn't matter. The second sender already has an entry with a display name under the same
// id, so nothing from the frame is stored and a lookup by its user name finds nothing.
TEST_F(Dispatch, ARequestSeedsTheProfileCacheOnlyWithoutAUsableEntry) {
  auto frame = friend_request(kPeer, "Ann");
  frame.mutable_friend_request()->set_sender_display_name("Ann Lee");
  const auto version = api::PROFILE_CACHE_VERSION.peek();
  send(frame);
  ASSERT_TRUE(api::cached_profile_by_name("ann"));
  EXPECT_EQ(api::cached_profile_by_name("ann")->display_name(), "Ann Lee");
  EXPECT_EQ(api::PROFILE_CACHE_VERSION.peek(), version + 1);

  store::CachedContact known;
  known.set_tavikaccountid("tavikaccountid30");
  known.set_display_name("Bo Known");
  api::store_cached_contact(known);
  auto second = friend_request("tavikaccountid30", "bo");
  second.mutable_friend_request()->set_sender_display_name("Bo Frame");
  send(second);
  EXPECT_FALSE(api::cached_profile_by_name("bo"));
}

// The notification body is escaped, presumably because markup would otherwise be read as such; the
// checks make sure the tag is gone and its escaped form is there. Text in the home feed must stay
// unescaped, or the user would see the entities.
TEST_F(Dispatch, NotificationTextsFromFramesShowAsTyped) {
  send(friend_request(kPeer, "<b>Ann</b> & co"));
  ASSERT_EQ(notifier_.posted.size(), 1u);
  EXPECT_EQ(notifier_.posted[0].body.find("<b>"), std::string::npos);
  EXPECT_NE(notifier_.posted[0].body.find("&lt;b&gt;Ann&lt;/b&gt; &amp; co has sent you"), std::string::npos);
  // The feed keeps the text itself.
  EXPECT_EQ(home_notifications::HOME_FEED_EVENTS.peek().back().text().rfind("<b>Ann</b> & co", 0), 0u);
}

// --- home events, reactions, typing, marks, pins ---

TEST_F(Dispatch, HomeEventsDropDuplicatesAndKeepTheNewest200) {
  // Sends e0 to e204, which is 205 events for 200 places. New events go to the front, so e204
  // leads and the five oldest, e0 to e4, fall off the back.
  for (int i = 0; i < 205; ++i) {
    wire::WireFrame frame;
    frame.mutable_home_event()->set_event_id("e" + std::to_string(i));
    send(frame);
  }
  wire::WireFrame again;
  again.mutable_home_event()->set_event_id("e204");
  again.mutable_home_event()->set_body("again");
  send(again);
  const auto& events = home_notifications::LIVE_HOME_EVENTS.peek();
  ASSERT_EQ(events.size(), 200u);
  EXPECT_EQ(events.front().id, "e204");
  // The repeat of e204 carried a body; an empty one here shows that the first copy stayed and was
  // not overwritten.
  EXPECT_EQ(events.front().body, "");
  EXPECT_EQ(events.back().id, "e5");
}

// The defaults describe a valid reaction in a group channel, where reactions from any account are
// taken, so a test only has to name what it varies.
wire::WireFrame reaction(std::string who, std::string action, std::string emoji = "👍", std::int64_t id = 9,
                         std::string chat = kGroupChannel) {
  wire::WireFrame frame;
  auto* r = frame.mutable_reaction_changed();
  r->set_tavikaccountid(std::move(who));
  r->set_action(std::move(action));
  r->set_emoji(std::move(emoji));
  r->set_message_snowflake(id);
  r->set_channel_id(std::move(chat));
  return frame;
}

// Follows one message through its reactions. The user's own reaction frame is skipped, others are
// listed per emoji in order of arrival, and when the last one goes the message's key must go too,
// so the index doesn't collect empty entries.
TEST_F(Dispatch, ReactionsOfOthersChangeTheIndex) {
  veltra::testing::LogCapture log(veltra::log::logger("app::ui::chat_messages_api::client"));
  const std::pair<std::string, std::int64_t> key{kGroupChannel, 9};
  send(reaction(kMe, "added"));
  EXPECT_TRUE(api::REACTION_INDEX.peek().empty());
  send(reaction(kPeer, "added"));
  send(reaction("tavikaccountid11", "added"));
  EXPECT_EQ(api::REACTION_INDEX.peek().at(key).at("👍"),
            (std::vector<std::string>{kPeer, "tavikaccountid11"}));
  send(reaction(kPeer, "removed"));
  send(reaction("tavikaccountid11", "removed"));
  EXPECT_FALSE(api::REACTION_INDEX.peek().contains(key));
  // A frame that changes nothing tells nobody; a chat id past the short-string
  // length is found as well.
  const std::string long_chat = "grp-0f4c2a9e-5d1b-4c77-9a11-3e2d5b7c8f90:general";
  send(reaction(kPeer, "added", "👍", 9, long_chat));
  // The count of changes is compared, not just the content: a repeated add and the removal of a
  // reaction that isn't there must not notify those who watch the index.
  const auto changes = api::REACTION_INDEX.signal().changes();
  send(reaction(kPeer, "added", "👍", 9, long_chat));
  send(reaction("tavikaccountid11", "removed", "👍", 9, long_chat));
  EXPECT_EQ(api::REACTION_INDEX.signal().changes(), changes);
  send(reaction(kPeer, "removed", "👍", 9, long_chat));
  EXPECT_TRUE(api::REACTION_INDEX.peek().empty());
  send(reaction(kPeer, "added", "", 9));
  send(reaction(kPeer, "added", "👍", 0));
  send(reaction(kPeer, "added", "👍", 9, ""));
  // One line each for the empty emoji, the message id 0 and the empty chat. The exact count also
  // shows that none of the valid frames before them logged anything.
  EXPECT_EQ(log.lines().size(), 3u);
  EXPECT_NE(log.text().find("reaction_changed: skip — channel_id="), std::string::npos);
  send(reaction(kPeer, "wiggled"));
  EXPECT_NE(log.text().find("reaction_changed: unknown action wiggled"), std::string::npos);
  EXPECT_TRUE(api::REACTION_INDEX.peek().empty());
}

// Builds the frame without sending it, so the flood test can encode it once and dispatch the same
// bytes many times.
wire::WireFrame typing_frame(std::string chat, std::string who, bool on = true) {
  wire::WireFrame frame;
  frame.mutable_typing()->set_channel_id(std::move(chat));
  frame.mutable_typing()->set_from(std::move(who));
  frame.mutable_typing()->set_is_typing(on);
  return frame;
}

// One typing frame and the end of the loop's turn that applies it.
void send_typing(std::string chat, std::string who, bool on = true) {
  dispatch_wire_frame(wire::encode_wire_frame(typing_frame(std::move(chat), std::move(who), on)));
  veltra::testing::run_until_idle();
}

// Only the two members of a direct chat write, react and type in it: its
// peer as the "app-dm:" id names it, or as the service lists it with a chat
// whose id names none. A stranger's frames change nothing (and are logged);
// in a group anyone's are taken.
TEST_F(Dispatch, AStrangersMessageReactionAndTypingInADirectChatAreDropped) {
  // This id names no members, so the peer can only come from the record set just below. The chat
  // "dm-unlisted" has no such record, so there is nothing to check a sender against and the
  // stranger is taken.
  constexpr const char* kListed = "dm-5b1f";  // a service-assigned id
  inbound_dm_records::ReceivedDmRecord listed;
  listed.set_chat_id(kListed);
  listed.set_peer_tavikaccountid(kPeer);
  inbound_dm_records::RECEIVED_DM_CHANNELS.set({listed});
  constexpr const char* kStranger = "tavikaccountid11";
  struct Case {
    const char* chat;
    const char* who;
    bool taken;
  };
  const Case cases[] = {
      {kDm, kPeer, true},          {kDm, kStranger, false},          {kListed, kPeer, true},
      {kListed, kStranger, false}, {kGroupChannel, kStranger, true}, {"dm-unlisted", kStranger, true}};
  veltra::testing::LogCapture log(veltra::log::logger("app::ui::call_runtime"));
  // Raised before each message, so no message is mistaken for a repeat of an earlier one and the
  // delivered mark can be compared with this exact id.
  std::int64_t next_id = id_at(1'767'225'000'000);
  for (const Case& c : cases) {
    // Taken anew for each case, because kDm, for one, appears twice and still holds the message of
    // the earlier case.
    const std::size_t live_before = live_count(c.chat);
    const auto inbound_before = inbound_dm_records::INBOUND_DM_MESSAGES.peek().size();
    message(c.chat, ++next_id, c.who, "who wrote this?");
    EXPECT_EQ(live_count(c.chat), live_before + (c.taken ? 1 : 0)) << c.chat << " " << c.who;
    if (!c.taken) {
      EXPECT_EQ(inbound_dm_records::INBOUND_DM_MESSAGES.peek().size(), inbound_before) << c.chat;
      EXPECT_FALSE(
          app_client_store::get_value<store::I64Value>(local_store::last_delivered_key(c.chat)) &&
          app_client_store::get_value<store::I64Value>(local_store::last_delivered_key(c.chat))->value() ==
              next_id)
          << "a dropped message moves no mark: " << c.chat;
    }
    // The reactions share the message id 9, so one left over from the case before would make a
    // dropped one look taken.
    api::REACTION_INDEX.set({});
    send(reaction(c.who, "added", "🦊", 9, c.chat));
    EXPECT_EQ(api::REACTION_INDEX.peek().contains(api::MessageKeyView{c.chat, 9}), c.taken)
        << c.chat << " " << c.who;
    dispatch_wire_frame(wire::encode_wire_frame(typing_frame(c.chat, c.who)));
    veltra::testing::run_until_idle();
    const auto& typing = TYPING_PEERS.peek().by_channel;
    // The first half guards the second: at() would throw for a chat where nobody types, which is
    // what a dropped frame leaves.
    EXPECT_EQ(typing.contains(c.chat) && typing.at(c.chat).contains(c.who), c.taken)
        << c.chat << " " << c.who;
  }
  EXPECT_NE(log.text().find("typing in direct chat dm-5b1f dropped: tavikaccountid11 is not its member"),
            std::string::npos);
  EXPECT_NE(log.text().find("reaction in direct chat " + std::string(kDm) + " dropped"), std::string::npos);
  EXPECT_NE(log.text().find("message in direct chat " + std::string(kDm) + " dropped: tavikaccountid11"),
            std::string::npos);
}

// Typing in "home", in "self" and by the user is never recorded. Other entries end six seconds
// after their frame, and the sweep covers all channels, not just the one the new frame names;
// otherwise entries of channels that fall silent would stay.
TEST_F(Dispatch, TypingEntriesExpireAfterSixSecondsInEveryChannel) {
  send_typing("home", kPeer);
  send_typing("self", kPeer);
  send_typing(kGroupChannel, kMe);
  EXPECT_TRUE(TYPING_PEERS.peek().by_channel.empty());

  send_typing(kGroupChannel, kPeer);
  ASSERT_EQ(TYPING_PEERS.peek().by_channel.at(kGroupChannel).at(kPeer), models::now_unix_ms() + 6'000);
  // A flood over many channels leaves only what is still current.
  for (int i = 0; i < 50; ++i) send_typing("flood-" + std::to_string(i), kPeer);
  // Exactly the lifetime, not one millisecond more: an entry whose end equals the present counts
  // as over.
  clock_.advance(6'000);
  // A frame that is itself dropped (the own account's) still clears them.
  send_typing(kGroupChannel, kMe);
  EXPECT_TRUE(TYPING_PEERS.peek().by_channel.empty());
  send_typing("other", "tavikaccountid11");
  EXPECT_EQ(TYPING_PEERS.peek().by_channel.size(), 1u);
  EXPECT_TRUE(TYPING_PEERS.peek().by_channel.contains("other"));
  // A frame that says typing has stopped removes the entry at once, without waiting for its end,
  // and the empty channel goes with it.
  send_typing("other", "tavikaccountid11", false);
  EXPECT_TRUE(TYPING_PEERS.peek().by_channel.empty());
}

// The entry is made at 0 s and renewed at 3 s, which moves its end from 6 s to 9 s. The frame at 6
// s therefore leaves it, and the one at 9 s clears it. The entry for "other", made at 6 s, lasts
// until 12 s and is still there at the end.
TEST_F(Dispatch, ARenewedTypingEntryOutlivesItsFirstExpiry) {
  send_typing(kGroupChannel, kPeer);
  clock_.advance(3'000);
  send_typing(kGroupChannel, kPeer);
  clock_.advance(3'000);  // the first expiry has passed
  send_typing("other", "tavikaccountid11");
  EXPECT_TRUE(TYPING_PEERS.peek().by_channel.contains(kGroupChannel));
  clock_.advance(3'000);
  send_typing("third", "tavikaccountid11");
  EXPECT_FALSE(TYPING_PEERS.peek().by_channel.contains(kGroupChannel));
  EXPECT_TRUE(TYPING_PEERS.peek().by_channel.contains("other"));
}

TEST_F(Dispatch, AFloodOfTypingFramesCostsOneWritePerChatAndSender) {
  // What a burst of four realtime messages of 25,000 frames each leaves for
  // one turn of the loop, with two real typists among them.
  const std::string flood = wire::encode_wire_frame(typing_frame(kGroupChannel, kPeer));
  const std::string stop = wire::encode_wire_frame(typing_frame(kGroupChannel, kPeer, false));
  dispatch_wire_frame(wire::encode_wire_frame(typing_frame("other", "tavikaccountid11")));
  // Even steps send the stop and odd ones the typing frame. The last step is 99'999, an odd one,
  // so the latest state for this sender is typing; if the first frame were kept instead, the check
  // further down would fail.
  for (int i = 0; i < 100'000; ++i) dispatch_wire_frame(i % 2 == 0 ? stop : flood);
  dispatch_wire_frame(wire::encode_wire_frame(typing_frame(kGroupChannel, "tavikaccountid12")));
  // Read after all frames but before the loop's turn ends, so the difference counts just the
  // writes made when the frames are applied.
  const std::uint64_t writes_before = TYPING_PEERS.signal().changes();
  EXPECT_TRUE(TYPING_PEERS.peek().by_channel.empty()) << "nothing applied frame by frame";

  veltra::testing::run_until_idle();
  // The three pairs are "other" with account 11, and the group channel with kPeer and with account
  // 12. All frames of the flood share one pair and so cost one write.
  EXPECT_EQ(TYPING_PEERS.signal().changes() - writes_before, 3u) << "one write per chat and sender";
  const auto& peers = TYPING_PEERS.peek().by_channel;
  ASSERT_TRUE(peers.contains(kGroupChannel));
  EXPECT_TRUE(peers.at(kGroupChannel).contains(kPeer)) << "the latest of the flood: typing";
  EXPECT_TRUE(peers.at(kGroupChannel).contains("tavikaccountid12"));
  EXPECT_TRUE(peers.contains("other"));

  // The next turn starts afresh.
  send_typing(kGroupChannel, kPeer, false);
  // The lookup with at() works because account 12 is still typing in the channel, so its entry has
  // not gone.
  EXPECT_FALSE(TYPING_PEERS.peek().by_channel.at(kGroupChannel).contains(kPeer));
}

// Both kinds of frame need a message id of at least 1 and a chat. Each half first sends a frame
// without the id and one without the chat and expects no entry, then a complete one, which shows
// that the earlier drops came from the missing field.
TEST_F(Dispatch, ReadMarksAndPinsNeedAnIdAndAChannel) {
  auto mark = [](std::string chat, std::int64_t id) {
    wire::WireFrame frame;
    frame.mutable_dm_read_highwater()->set_channel_id(std::move(chat));
    frame.mutable_dm_read_highwater()->set_through_message_id(id);
    return frame;
  };
  send(mark(kDm, 0));
  send(mark("", 5));
  EXPECT_TRUE(api::PEER_READ_HIGHWATERS.peek().empty());
  send(mark(kDm, 5));
  EXPECT_EQ(api::PEER_READ_HIGHWATERS.peek().at(kDm), 5);

  auto pin = [](std::string chat, std::int64_t id, bool on) {
    wire::WireFrame frame;
    frame.mutable_pin_update()->set_channel_id(std::move(chat));
    frame.mutable_pin_update()->set_msg_id(id);
    frame.mutable_pin_update()->set_pinned(on);
    return frame;
  };
  send(pin(kDm, 0, true));
  send(pin("", 4, true));
  EXPECT_TRUE(user_content::PINNED_BY_CHANNEL.peek().empty());
  send(pin(kDm, 4, true));
  EXPECT_EQ(user_content::PINNED_BY_CHANNEL.peek().at(kDm), (std::set<std::int64_t>{4}));
  send(pin(kDm, 4, false));
  const auto& pinned = user_content::PINNED_BY_CHANNEL.peek();
  // Either form is accepted: what matters is that no message is pinned, not whether an empty set
  // stays behind.
  EXPECT_TRUE(!pinned.contains(kDm) || pinned.at(kDm).empty());
}

// --- censoring, ended calls, locks, moderation ---

TEST_F(Dispatch, CensoringAnOwnNoteFollowsTheNoteRules) {
  // Shared by the frames and the expected texts: lifting the censoring looks for this very text in
  // the note to decide whether there is anything to undo.
  const std::string placeholder = "This message has violated policy and has been censored";
  store::SelfNoteRecordsList list;
  *list.add_entries() = note(1, "my note", 100, 40);
  self_notes::SELF_NOTES.set(list);
  auto censor = [](bool censored, std::string body) {
    wire::WireFrame frame;
    auto* c = frame.mutable_message_censor_changed();
    c->set_channel_id(kNotes);
    c->set_message_id(40);
    c->set_censored(censored);
    c->set_body(std::move(body));
    return frame;
  };
  // Each row gives the frame's flag and body, then the note's text before and after it. A note is
  // only overwritten by a body that has something to show, and lifting changes it only while it
  // reads as the placeholder: "kept" stays as it is with an empty body as well as with the
  // placeholder.
  struct Row {
    bool censored;
    std::string body;
    std::string before;
    std::string after;
  } rows[] = {
      {true, "", "my note", "my note"},              // a: nothing to show instead
      {true, placeholder, "my note", placeholder},   // b: the placeholder replaces it
      {false, "restored", placeholder, "restored"},  // lifted with the text
      {false, "", placeholder, ""},                  // lifted without a text
      {false, "", "kept", "kept"},                   // nothing to undo
      {false, placeholder, "kept", "kept"},
  };
  for (const auto& row : rows) {
    list.mutable_entries(0)->set_text(row.before);
    // Puts the note back to the row's starting text, as the row before has changed it.
    self_notes::SELF_NOTES.set(list);
    // Takes up any bump so far, so the check at the end of the row speaks for this frame alone.
    ticked();
    send(censor(row.censored, row.body));
    EXPECT_EQ(self_notes::SELF_NOTES.peek().entries(0).text(), row.after) << row.censored << " " << row.body;
    EXPECT_TRUE(ticked());  // d: whatever happened
  }
}

// For an ordinary chat the change goes to the cached message, matched by its server id. Both the
// flag and the text have to change: the flag alone would leave the old words in the cache.
TEST_F(Dispatch, CensoringReachesTheCachedMessage) {
  wire::ChatMessage m;
  m.set_text("bad words");
  m.set_server_message_id(33);
  chat_local::save_chat_messages_local(kGroupChannel, {m});
  wire::WireFrame frame;
  auto* c = frame.mutable_message_censor_changed();
  c->set_channel_id(kGroupChannel);
  c->set_message_id(33);
  c->set_censored(true);
  c->set_body("This message has violated policy and has been censored");
  send(frame);
  const auto cached = chat_local::load_cached_chat_messages(kGroupChannel);
  ASSERT_TRUE(cached);
  EXPECT_TRUE((*cached)[0].censored());
  EXPECT_EQ((*cached)[0].text(), "This message has violated policy and has been censored");
}

// A delete needs a chat, a positive id and a cached message with that id. The five frames in the
// loop each miss one of these: no chat, id 0, a negative id, another chat and an unknown id. The
// store is compared as a whole, so a new empty record for the other chat would be noticed too.
TEST_F(Dispatch, ADeleteFrameReachesTheKeptMessageAndAHostileOneChangesNothing) {
  wire::ChatMessage m;
  m.set_text("soon gone");
  m.set_server_message_id(33);
  chat_local::save_chat_messages_local(kGroupChannel, {m});
  const auto deletion = [](std::string chat, std::int64_t id) {
    wire::WireFrame frame;
    frame.mutable_delete_message()->set_channel_id(std::move(chat));
    frame.mutable_delete_message()->set_msg_id(id);
    return frame;
  };
  const auto before = store_snapshot();
  for (const auto& frame : {deletion("", 33), deletion(kGroupChannel, 0), deletion(kGroupChannel, -33),
                            deletion(kNotes, 33), deletion(kGroupChannel, 34)}) {
    send(frame);
    EXPECT_EQ(store_snapshot(), before) << frame.ShortDebugString();
  }
  send(deletion(kGroupChannel, 33));
  // The message keeps its place in the list and only its text is replaced.
  EXPECT_EQ(chat_local::load_cached_chat_messages(kGroupChannel)->at(0).text(),
            "This message has been deleted");
  EXPECT_TRUE(ticked());
}

// The end reason stays unset, so a call that wasn't answered reads as missed unless the test sets
// one. The duration matters only for an answered call.
wire::WireFrame call_ended(std::string call_id, std::int64_t msg, bool answered, std::int64_t seconds = 0) {
  wire::WireFrame frame;
  auto* e = frame.mutable_call_ended();
  e->set_channel_id(kDm);
  e->set_msg_id(msg);
  e->set_call_id(std::move(call_id));
  e->set_answered(answered);
  e->set_duration_secs(seconds);
  return frame;
}

void cache_call_line(std::int64_t id, std::string body) {
  // Loads the list, adds to it and saves it whole, so several calls build up one chat. Starting
  // from an empty list covers the first call, when nothing is cached yet.
  auto messages = chat_local::load_cached_chat_messages(kDm).value_or(std::vector<wire::ChatMessage>());
  wire::ChatMessage m;
  m.set_text(std::move(body));
  m.set_server_message_id(id);
  messages.push_back(m);
  chat_local::save_chat_messages_local(kDm, std::move(messages));
}

std::string cached_text(std::int64_t id) {
  for (const auto& m :
       chat_local::load_cached_chat_messages(kDm).value_or(std::vector<wire::ChatMessage>())) {
    if (m.server_message_id() == id) return m.text();
  }
  // A value no cached text here has, so a missing message can't be confused with one whose text is
  // empty.
  return "<none>";
}

// Covers an answered call, a missed one, a line that already has its outcome, a message that isn't
// cached and one that is no call line. The kind comes from the old line where there is one: c2
// stays "video_1on1" and so reads "Missed video call".
TEST_F(Dispatch, AnEndedCallRewritesItsCallLine) {
  cache_call_line(1, "[app-call:c1:voice_1on1] Calling…");
  cache_call_line(2, "[app-call:c2:video_1on1] Calling…");
  cache_call_line(3, "[app-call:c3:voice_1on1:ended:9] Call ended · 00:09");
  cache_call_line(4, "just text");
  ticked();

  send(call_ended("c1", 1, true, 65));
  // 65 seconds go into the line as they are and again as one minute and five seconds.
  EXPECT_EQ(cached_text(1), "[app-call:c1:voice_1on1:ended:65] Call ended · 01:05");
  EXPECT_TRUE(ticked());
  EXPECT_TRUE(calls::ENDED_CALL_IDS.peek().contains("c1"));

  send(call_ended("c2", 2, false));
  EXPECT_EQ(cached_text(2), "[app-call:c2:video_1on1:missed] Missed video call");
  ticked();

  send(call_ended("c3", 3, false));  // already has its outcome
  EXPECT_EQ(cached_text(3), "[app-call:c3:voice_1on1:ended:9] Call ended · 00:09");
  send(call_ended("c9", 99, true, 5));  // not cached
  EXPECT_EQ(cached_text(99), "<none>");
  // Speaks for the two frames above, as the bump of c2 was taken up before them: where no text
  // changes, no refresh is asked for.
  EXPECT_FALSE(ticked());

  send(call_ended("c4", 4, false));  // a message without a call line: the default kind
  EXPECT_EQ(cached_text(4), "[app-call:c4:voice_1on1:missed] Missed call");
}

// The kind is still taken from the old line, but the outcome is "ended" with 0 seconds and the
// text shows no time, unlike an answered call that lasted 0 seconds, which would read 00:00.
TEST_F(Dispatch, ADeclinedCallEndsItsLineAsDeclinedHereDoes) {
  // The end reaches the caller before the peer's decline: the line reads as
  // the decliner's own does, never "Missed call".
  cache_call_line(5, "[app-call:c5:video_1on1] Calling…");
  auto frame = call_ended("c5", 5, false);
  frame.mutable_call_ended()->set_end_reason("declined");
  send(frame);
  EXPECT_EQ(cached_text(5), "[app-call:c5:video_1on1:ended:0] Call ended");
}

// Each id holds something that has no place in a call line: nothing at all, a colon, either
// bracket, a line break or the byte 0x7f. The second one shows the reason: put into the line as it
// stands, it would supply the kind and the outcome itself.
TEST_F(Dispatch, HostileCallIdsAreDroppedWithAWarning) {
  veltra::testing::LogCapture log(realtime_log());
  cache_call_line(1, "[app-call:c1:voice_1on1] Calling…");
  for (std::string id : {std::string(), std::string("x:video_group:ended:1"), std::string("a]b"),
                         std::string("a[b"), std::string("a\nb"), std::string("a\x7f")}) {
    send(call_ended(id, 1, true, 3));
    EXPECT_EQ(cached_text(1), "[app-call:c1:voice_1on1] Calling…");
  }
  EXPECT_EQ(log.lines().size(), 6u);
  // The ids are turned down before they are marked as ended, so the set stays empty, and not just
  // the cached line unchanged.
  EXPECT_TRUE(calls::ENDED_CALL_IDS.peek().empty());
}

// One frame sets two locks, one on the channel and one on its group. The text and the state of the
// appeal belong to the channel's lock; the group's lock has no text of its own. Unlocking takes
// both away again.
TEST_F(Dispatch, LocksAreSetAndCleared) {
  wire::WireFrame frame;
  auto* l = frame.mutable_group_lock_changed();
  l->set_channel_id(kGroupChannel);
  l->set_group_id("grp-1");
  l->set_locked(true);
  l->set_copy("Locked for review");
  l->set_appeal_status("rejected");
  l->set_decided_at_ms(77);
  send(frame);
  const auto lock = dm_genesis::channel_lock(kGroupChannel);
  ASSERT_TRUE(lock);
  EXPECT_EQ(lock->copy, "Locked for review");
  // The time of the decision travels with the rejected state, so 77 from the frame has to come
  // back here.
  EXPECT_EQ(lock->appeal, ui_flags::AppealStatus::rejected(77));
  EXPECT_TRUE(dm_genesis::is_group_locked("grp-1"));
  EXPECT_EQ(dm_genesis::group_lock("grp-1")->copy, "");

  l->set_locked(false);
  send(frame);
  EXPECT_FALSE(dm_genesis::channel_lock(kGroupChannel));
  EXPECT_FALSE(dm_genesis::is_group_locked("grp-1"));

  l->set_locked(true);
  l->set_channel_id("");
  send(frame);
  // The frame still names the group, but without a channel it is dropped as a whole, so the group
  // isn't locked either.
  EXPECT_FALSE(dm_genesis::is_group_locked("grp-1"));
}

// The value is a plain number, so that a test can also send one that the enum doesn't know, such
// as 3.
wire::WireFrame verdict(std::string app, int value) {
  wire::WireFrame frame;
  auto* v = frame.mutable_moderation_verdict();
  v->set_app(std::move(app));
  v->set_verdict(value);
  v->set_tavikaccountid(kMe);
  return frame;
}

// The steps build on each other. A verdict for another app and one with an unknown value leave the
// state unset; an empty app name counts as this app. Value 1 then sets a state that is not a ban,
// 2 turns it into a ban, and 0 clears it.
TEST_F(Dispatch, ModerationVerdictsApplyOnlyToThisApp) {
  veltra::testing::LogCapture log(realtime_log());
  send(verdict("market", 2));
  EXPECT_FALSE(ui_flags::MODERATION_STATE.peek());
  send(verdict("chat", 3));
  EXPECT_FALSE(ui_flags::MODERATION_STATE.peek());
  EXPECT_NE(log.text().find("moderation verdict: unrecognised enum value"), std::string::npos);
  send(verdict("", 1));
  ASSERT_TRUE(ui_flags::MODERATION_STATE.peek());
  EXPECT_FALSE(ui_flags::MODERATION_STATE.peek()->banned);
  auto banned = verdict("chat", 2);
  // An expiry beyond the signed range (sent unsigned) has no usable end.
  banned.mutable_moderation_verdict()->set_expires_at_ms(-5);
  send(banned);
  ASSERT_TRUE(ui_flags::MODERATION_STATE.peek());
  EXPECT_TRUE(ui_flags::MODERATION_STATE.peek()->banned);
  EXPECT_FALSE(ui_flags::MODERATION_STATE.peek()->expires_at_ms);
  send(verdict("chat", 0));
  EXPECT_FALSE(ui_flags::MODERATION_STATE.peek());
}

// The stored session must be gone while the notice and the request for the sign-in screen are up,
// so both have to outlast the sign-out. The spaces around the message are trimmed.
TEST_F(Dispatch, ABanSignsOutAndRaisesTheBanNotice) {
  wire::WireFrame frame;
  frame.mutable_account_banned()->set_message("  You are banned.  ");
  send(frame);
  EXPECT_FALSE(app_client_store::get_value<models::AccountSession>());
  ASSERT_TRUE(ui_flags::BANNED_ACCOUNT_NOTICE.peek());
  EXPECT_EQ(ui_flags::BANNED_ACCOUNT_NOTICE.peek()->message, "You are banned.");
  EXPECT_TRUE(ui_flags::SIGN_IN_SCREEN_REQUEST.peek());
}

TEST_F(Dispatch, AKickUnsubscribesTheGroup) {
  wire::WireFrame frame;
  frame.mutable_kicked_from_group()->set_group_id("grp-1");
  send(frame);
  const auto frames = wire::take_outbound_frames();
  ASSERT_EQ(frames.size(), 1u);
  // Outbound frames carry a length prefix of four bytes, which the decoder doesn't expect, so it
  // is cut off first.
  const auto decoded = wire::decode_wire_frame(std::string_view(frames[0]).substr(4));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->unsubscribe_groups().group_ids(0), "grp-1");
}

// --- group previews ---

class GroupPreviews : public Dispatch {
 protected:
  // Adds what the chat list needs for a row of this group: the group itself and one cached channel
  // under it. The parent's SetUp has to come first, as it prepares the account these records
  // belong to.
  void SetUp() override {
    Dispatch::SetUp();
    wire::UserGroupRecord group;
    group.set_id("grp-1");
    group.set_name("Cats");
    group.set_created_at(1'700'000'000);
    groups_api::USER_GROUPS.set({group});
    wire::ChannelRecord channel;
    channel.set_channel_uuid(kChannel);
    channel.set_name("general");
    chat_list::put_cached_channel("grp-1", channel);
  }

  // Sends one channel preview. The epoch stands for the group's authorization and the revision for
  // the channel; tests vary the two separately to make a preview stale.
  static void changed(std::int64_t epoch, std::int64_t channel_revision, std::int64_t id, std::string body,
                      std::string author = kPeer, bool tombstone = false) {
    wire::WireFrame frame;
    auto* p = frame.mutable_group_channel_preview_changed();
    p->set_group_id("grp-1");
    p->set_authorization_epoch(epoch);
    p->set_channel_id(kChannel);
    p->set_channel_revision(channel_revision);
    p->set_message_id(id);
    p->set_author_id(std::move(author));
    p->set_body(std::move(body));
    // Id 0 means that there is no message, so there is no time either. Id 5 gives
    // 1'767'225'605'000.
    p->set_ts(id == 0 ? 0 : clock_ms(id));
    p->set_tombstone(tombstone);
    send(frame);
  }
  // The time a test message id stands for: its id seconds after the clock's start.
  static std::int64_t clock_ms(std::int64_t id) { return 1'767'225'600'000 + id * 1000; }

  // Reads the saved record, not the signal, so the checks also cover saving. A group without an
  // entry gives a default one, whose empty fields then fail the comparison instead of throwing.
  static group_previews::GroupPreviewStateEntry stored_entry() {
    const auto stored = app_client_store::get_value<group_previews::GroupPreviewStateMap>(
        group_previews::kGroupPreviewStateKey);
    if (!stored || !stored->entries().contains("grp-1")) return {};
    return stored->entries().at("grp-1");
  }
  static chat_list::ChatListEntry group_row() {
    for (auto& row : chat_list::build_chat_list_rows())
      if (row.id == "grp-1") return row;
    return {};
  }
  // The groups of the SubscribeGroups frames sent since the last call, and
  // whether each asked for a sync.
  static std::vector<std::pair<std::string, bool>> subscribed() {
    std::vector<std::pair<std::string, bool>> groups;
    // Takes all queued frames, including those of other kinds, which are skipped. Calling it and
    // ignoring the result therefore clears the queue for the next check.
    for (const auto& bytes : wire::take_outbound_frames()) {
      const auto frame = wire::decode_wire_frame(std::string_view(bytes).substr(4));
      if (!frame || !frame->has_subscribe_groups()) continue;
      for (const auto& g : frame->subscribe_groups().group_ids())
        groups.emplace_back(g, frame->subscribe_groups().request_sync());
    }
    return groups;
  }

  static constexpr const char* kChannel = "0000000a-0000-4000-8000-000000000001";
};

// Follows what leads the group's row as previews arrive. The row takes its text and time from the
// stored entry, while the unread count comes from received messages, so the user's own message can
// lead the row without adding to those.
TEST_F(GroupPreviews, ALiveChannelPreviewLeadsTheGroupsRowWithAnUnreadBadge) {
  changed(1, 1, 5, "meow");
  const auto entry = stored_entry();
  EXPECT_EQ(entry.body(), "meow");
  EXPECT_EQ(entry.author_id(), kPeer);
  EXPECT_EQ(entry.ts_ms(), clock_ms(5));
  EXPECT_FALSE(entry.sync_required());
  const auto row = group_row();
  EXPECT_NE(row.preview.find("meow"), std::string::npos) << row.preview;
  // The preview's time is in milliseconds and the row's activity in seconds, hence the division.
  EXPECT_EQ(row.last_activity, clock_ms(5) / 1000);
  EXPECT_EQ(row.unread, 1u) << "a channel never opened, with a received message";

  // The next message replaces it; an older one at the same revision does not.
  changed(1, 2, 7, "purr");
  // The revision is newer, 3 after 2, but message 6 is older than 7. So "purr" keeps the lead,
  // while "hiss" still joins the recent messages and brings them to three.
  changed(1, 3, 6, "hiss");
  EXPECT_EQ(stored_entry().body(), "purr");
  EXPECT_EQ(api::CHANNEL_RECENT_MESSAGES.peek().at(kChannel).size(), 3u);
  EXPECT_TRUE(subscribed().empty());

  // The user's own message from another device leads the row but is not a received one.
  changed(1, 4, 8, "mine", kMe);
  EXPECT_EQ(stored_entry().body(), "mine");
  EXPECT_EQ(api::CHANNEL_RECENT_MESSAGES.peek().at(kChannel).size(), 3u);
}

// A channel message that no open chat shows still reaches the group's row:
// it is stored under the channel, unread, and the row leads with it.
TEST_F(GroupPreviews, ALiveChannelMessageLeadsTheGroupsRowWithNoChatOpen) {
  // Makes sure that the unread count further down comes from the message and not from the setup.
  ASSERT_EQ(group_row().unread, 0u);
  message(kChannel, id_at(1'767'225'590'000, 1), kPeer, "meow from general");
  auto row = group_row();
  EXPECT_NE(row.preview.find("meow from general"), std::string::npos) << row.preview;
  EXPECT_EQ(row.unread, 1u);
  ASSERT_TRUE(chat_local::load_cached_chat_messages(kChannel));
  EXPECT_EQ(chat_local::load_cached_chat_messages(kChannel)->size(), 1u);

  message(kChannel, id_at(1'767'225'595'000, 2), kPeer, "and purr");
  row = group_row();
  EXPECT_NE(row.preview.find("and purr"), std::string::npos) << row.preview;
  EXPECT_EQ(row.unread, 2u);
  EXPECT_EQ(live_count(kChannel), 2u) << "kept for a view that opens the channel";
}

// In each case the stored preview can no longer be relied on, so it is emptied and a sync is asked
// for. The starting point is epoch 3 with revision 5. Epoch 2 is stale even with revision 9, since
// the epoch is compared first; in the same epoch, revision 4 is stale; and a tombstone says that
// the message shown is gone, though its revision 6 is newer.
TEST_F(GroupPreviews, AStalePreviewOrATombstoneAsksForASync) {
  const struct {
    const char* what;
    std::int64_t epoch;
    std::int64_t channel_revision;
    bool tombstone;
  } cases[] = {
      {"an older epoch", 2, 9, false},
      {"an older channel revision", 3, 4, false},
      {"a tombstone", 3, 6, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case without an entry, so the snapshot of the case before, with revision 7,
    // doesn't make the first preview stale.
    group_previews::GROUP_PREVIEW_STATE.set({});
    changed(3, 5, 5, "meow");
    (void)subscribed();
    changed(c.epoch, c.channel_revision, c.tombstone ? 0 : 6, "late", kPeer, c.tombstone);
    const auto entry = stored_entry();
    EXPECT_TRUE(entry.sync_required());
    // The older epoch must not replace the stored one, or later frames would be measured against a
    // lower value.
    EXPECT_EQ(entry.authorization_epoch(), 3);
    EXPECT_TRUE(entry.body().empty()) << "the row scans its channels until the sync";
    EXPECT_EQ(subscribed(), (std::vector<std::pair<std::string, bool>>{{"grp-1", true}}));
    // A snapshot answers the sync.
    wire::WireFrame sync;
    auto* snapshot = sync.mutable_group_preview_snapshot_sync()->add_snapshots();
    snapshot->set_group_id("grp-1");
    snapshot->set_authorization_epoch(3);
    snapshot->set_channel_id(kChannel);
    snapshot->set_channel_revision(7);
    snapshot->set_message_id(9);
    snapshot->set_author_id(kPeer);
    snapshot->set_body("fresh");
    snapshot->set_ts(clock_ms(9));
    send(sync);
    EXPECT_EQ(stored_entry().body(), "fresh");
    EXPECT_FALSE(stored_entry().sync_required());
    // An accepted snapshot settles the matter; asking again here would make sync and request chase
    // each other.
    EXPECT_TRUE(subscribed().empty());
  }
}

// Ready brings six snapshots, of which three are kept: one with a message, one for an empty group
// and one whose authorization is pending. The pending one is kept only because it is also empty;
// it is marked as needing a sync. After that, a raised epoch makes the kept preview of grp-1
// stale.
TEST_F(GroupPreviews, SnapshotsOfReadyAndAnAuthorizationChange) {
  wire::WireFrame ready;
  auto add = [&](const char* group, std::int64_t epoch, bool empty, bool pending) {
    auto* s = ready.mutable_ready()->add_group_preview_snapshots();
    s->set_group_id(group);
    s->set_authorization_epoch(epoch);
    s->set_empty(empty);
    s->set_authorization_pending(pending);
    if (!empty) {
      s->set_channel_id(kChannel);
      s->set_channel_revision(1);
      s->set_message_id(4);
      s->set_author_id(kPeer);
      s->set_body("from ready");
      s->set_ts(clock_ms(4));
    }
  };
  add("grp-1", 2, false, false);
  add("grp-empty", 1, true, false);
  add("grp-pending", 1, true, true);
  add("grp-refused", 1, false, true);  // pending, not empty: dropped
  add("  ", 1, false, false);          // blank group: dropped
  add("grp-negative", -1, false, false);
  send(ready);
  const auto stored = app_client_store::get_value<group_previews::GroupPreviewStateMap>(
      group_previews::kGroupPreviewStateKey);
  ASSERT_TRUE(stored);
  std::vector<std::string> groups;
  for (const auto& [id, entry] : stored->entries()) groups.push_back(id);
  // A protobuf map has no fixed order, so the ids are sorted before they are compared.
  std::ranges::sort(groups);
  EXPECT_EQ(groups, (std::vector<std::string>{"grp-1", "grp-empty", "grp-pending"}));
  EXPECT_EQ(stored->entries().at("grp-1").body(), "from ready");
  EXPECT_TRUE(stored->entries().at("grp-pending").sync_required());
  EXPECT_FALSE(stored->entries().at("grp-empty").sync_required());

  wire::WireFrame raised;
  raised.mutable_group_preview_authorization_changed()->set_group_id("grp-1");
  raised.mutable_group_preview_authorization_changed()->set_authorization_epoch(5);
  send(raised);
  // The epoch goes from 2 to 5, and with it the text has to go: it was shown under the old
  // authorization.
  EXPECT_EQ(stored_entry().authorization_epoch(), 5);
  EXPECT_TRUE(stored_entry().sync_required());
  EXPECT_TRUE(stored_entry().body().empty());
  const auto subscriptions = subscribed();
  // Looks for the one subscription instead of comparing the whole list, as the queue also holds
  // whatever the Ready frame before it sent.
  EXPECT_NE(std::ranges::find(subscriptions, std::pair<std::string, bool>{"grp-1", true}),
            subscriptions.end());
}

// --- Ready ---

TEST_F(Dispatch, ReadyMergesTheDmChannelsAndStartsTheGapFill) {
  // Checks first what Ready does within the call, namely the log lines, the merged chat, the
  // recovery hook and the group list, and then what it starts as tasks, for which the loop has to
  // run. The account isn't marked as hydrated, so the pull of the user state must not start.
  veltra::testing::LogCapture log(realtime_log());
  api::set_send_recovery_hook([this] { ++recoveries_; });
  wire::WireFrame frame;
  auto* ready = frame.mutable_ready();
  auto* dm = ready->add_dm_channels();
  dm->set_channel_id(kDm);
  dm->set_peer_tavikaccountid(kPeer);
  dm->set_peer_username("nine");
  auto* group = ready->add_groups();
  group->set_group_id("grp-1");
  group->set_name("Cats");
  group->set_url_slug("cats12345x");
  send(frame);
  const auto lines = log.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(log.text().find("[ready] received: dm_channels=1 groups=1"), std::string::npos);
  EXPECT_NE(log.text().find("[ready] after merge: RECEIVED_DM_CHANNELS len=1"), std::string::npos);
  // The order counts: the first line tells what arrived and the second what the merge made of it.
  EXPECT_LT(log.text().find("[ready] received"), log.text().find("[ready] after merge"));
  ASSERT_EQ(inbound_dm_records::RECEIVED_DM_CHANNELS.peek().size(), 1u);
  EXPECT_EQ(inbound_dm_records::RECEIVED_DM_CHANNELS.peek()[0].handle_label(), "@nine");
  EXPECT_TRUE(ticked());
  EXPECT_EQ(recoveries_, 1);  // the connection-restored hook
  // Not hydrated: no pull is started.
  EXPECT_EQ(*LAST_READY_PULL_MS, 0);
  // The group list lands as the server's group list does.
  ASSERT_EQ(groups_api::USER_GROUPS.peek().size(), 1u);
  EXPECT_EQ(groups_api::USER_GROUPS.peek()[0].name(), "Cats");
  EXPECT_EQ(groups_api::group_url_slug_of("grp-1").second, "cats12345x");
  // No account record is cached: the frame asks for it once.
  EXPECT_TRUE(veltra::testing::run_until([] { return !stand_in().requests("chat_api", "/v1/me").empty(); }));
  // The new chat's page follows its room's resolution after the queue's pause.
  EXPECT_TRUE(
      veltra::testing::run_until([] { return dm_channels_api::dm_follow_up_progress().finished >= 1; }));
  // The follow-up queue waits between two jobs by the virtual clock, so the second job can't
  // finish until the clock is moved on by that pause.
  clock_.advance(dm_channels_api::kDmFollowUpSpacingMs);
  EXPECT_TRUE(
      veltra::testing::run_until([] { return dm_channels_api::dm_follow_up_progress().finished >= 2; }));
}

// The first Ready pulls at once and notes the time. One millisecond short of 300'000 the next does
// nothing, and at exactly 300'000 the pull runs again, so the limit itself is already enough.
TEST_F(Dispatch, ReadyPullsTheUserStateAtMostEveryFiveMinutes) {
  user_state_sync::USER_STATE_HYDRATED.set(true);
  wire::WireFrame frame;
  frame.mutable_ready();
  send(frame);
  const auto first = *LAST_READY_PULL_MS;
  EXPECT_EQ(first, models::now_unix_ms());
  // Lets the first pull finish, so that the frames after it are judged by the time passed and not
  // by a pull still under way.
  veltra::testing::run_until([] { return !user_state_sync::testing::user_state_pull_running(); });
  clock_.advance(299'999);
  send(frame);
  EXPECT_EQ(*LAST_READY_PULL_MS, first);
  clock_.advance(1);
  send(frame);
  EXPECT_EQ(*LAST_READY_PULL_MS, first + 300'000);
  veltra::testing::run_until([] { return !user_state_sync::testing::user_state_pull_running(); });
  clock_.advance(user_state_sync::kHydrateGraceMs);  // the re-pull's grace timer ends
}

struct FetchLog {
  std::vector<std::string> calls;
};

// Stands in for the three network calls and notes each with its group. The tasks write through a
// reference to the log, so the log has to outlive them. The group id is taken by value, which
// keeps it valid while a task is suspended.
OpenGroupFetches recording_fetches(FetchLog& log, bool channels_fail) {
  using Channels = std::expected<std::vector<wire::ChannelRecord>, api::ApiError>;
  using Config = std::expected<wire::GroupConfigSnapshot, api::ApiError>;
  return {.channels = [&log, channels_fail](std::string group) -> veltra::Task<Channels> {
            log.calls.push_back("channels " + group);
            // The failure is noted before it is returned, so a failed call still shows in the
            // order of calls.
            if (channels_fail) co_return std::unexpected(api::ApiError::other(500));
            wire::ChannelRecord channel;
            channel.set_channel_uuid("fresh");
            co_return std::vector<wire::ChannelRecord>{channel};
          },
          .config = [&log](std::string group) -> veltra::Task<Config> {
            log.calls.push_back("config " + group);
            co_return wire::GroupConfigSnapshot();
          },
          .members = [&log](std::string group) -> veltra::Task<bool> {
            log.calls.push_back("members " + group);
            co_return true;
          }};
}

// On Ready the group of the open chat is fetched again, and the recorded calls show the order:
// channels, config, members. The id is stored with spaces around it and has to be trimmed, or
// neither the fetches nor the cache would find the group.
TEST_F(Dispatch, AnOpenGroupIsRefreshedOnReconnectOneFetchAfterAnother) {
  FetchLog log;
  testing::install_open_group_fetches(recording_fetches(log, false));
  user_state_sync::USER_STATE_HYDRATED.set(true);
  chat_view::OPEN_CHAT_GROUP_ID.set(" grp-1 ");
  wire::WireFrame frame;
  frame.mutable_ready();
  send(frame);
  veltra::testing::run_until([&] { return log.calls.size() == 3; });
  EXPECT_EQ(log.calls, (std::vector<std::string>{"channels grp-1", "config grp-1", "members grp-1"}));
  ASSERT_TRUE(chat_list::GROUP_CHANNELS_CACHE.peek().entries().contains("grp-1"));
  EXPECT_EQ(chat_list::GROUP_CHANNELS_CACHE.peek().entries().at("grp-1").entries(0).channel_uuid(), "fresh");

  // A failed fetch is skipped; the next ones still run.
  FetchLog failing;
  // Runs the refresh by itself, without a frame, and with its own fetches, so the failing channel
  // call touches only this part.
  veltra::testing::run_task(refresh_open_group("grp-2", recording_fetches(failing, true)));
  EXPECT_EQ(failing.calls, (std::vector<std::string>{"channels grp-2", "config grp-2", "members grp-2"}));
  EXPECT_FALSE(chat_list::GROUP_CHANNELS_CACHE.peek().entries().contains("grp-2"));
  // Takes the installed fetches out again before the log they refer to goes out of scope.
  testing::install_open_group_fetches({});
  veltra::testing::run_until([] { return !user_state_sync::testing::user_state_pull_running(); });
  clock_.advance(user_state_sync::kHydrateGraceMs);
}

}  // namespace
}  // namespace tavik::call_runtime
