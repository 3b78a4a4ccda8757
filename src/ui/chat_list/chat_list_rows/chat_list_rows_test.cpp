/*
 * Drives the chat list's row builder, single-row lookups, row sort, peer hiding and message
 * previews against records the tests write themselves. A test fills the global signals (groups,
 * channel cache, received DM records, inbound messages) and the client store (cached message
 * lists, last-opened times), then builds the rows and checks them by index. Those sources outlive
 * a test, so the fixture starts a fresh account on both sides of it. Message times are in seconds,
 * while last-opened, preview-state and recent-message times are in milliseconds, hence the factors
 * of 1000.
 */
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/chat_list/chat_list_rows/hidden_peers.h"
#include "src/ui/chat_list/chat_list_rows/message_previews.h"
#include "src/ui/chat_list/chat_list_rows/row_order.h"
#include "src/ui/chat_list/chat_list_rows/system_note_preview.h"
#include "src/ui/chat_list/chat_list_stores/channel_stores.h"
#include "src/ui/chat_list/chat_list_stores/pin_stores.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/message_snowflake.h"
#include "src/ui/chat_local/proto/seen_map.pb.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_name.h"
#include "src/ui/chat_messages_api/recent_messages/channel_recent_messages.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/group_previews/group_preview_state.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/proto/le_inspection.pb.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/read_state_api/read_state_report.h"
#include "src/ui/state/device_time/time_texts.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "veltra/testing/test_dom.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_list {
namespace {

// The own account of the fixture comes first and the peer, tavikaccountid2, second; the
// expectations on the peer key and on blocking rest on that.
const std::string kDm = "app-dm:tavikaccountid1-tavikaccountid2";

// Whole seconds, so an expected time equals a stored one exactly and no milliseconds are left over
// to round.
std::int64_t now_s() { return models::now_unix_ms() / 1000; }

// A sent_at of 0 makes an undated message, and without server_id the field stays unset and reads
// as 0, which message_preview_entry refuses.
wire::ChatMessage msg(std::string text, std::int64_t sent_at, bool outgoing = false,
                      std::optional<std::int64_t> server_id = std::nullopt) {
  wire::ChatMessage m;
  m.set_text(std::move(text));
  m.set_sent_at_ts(sent_at);
  m.set_is_outgoing(outgoing);
  if (server_id) m.set_server_message_id(*server_id);
  return m;
}

class ChatListRows : public ::testing::Test {
 protected:
  // The signed-in account is the own half of the DM ids used below; without it neither half of
  // such an id could be told to be the peer.
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    models::AccountSession session;
    session.set_tavikaccountid("tavikaccountid1");
    app_client_store::set_value(session);
  }
  // The visibility callbacks are installed globally, so empty ones replace those of a test that
  // hid channels, before the next test counts its own.
  void TearDown() override {
    api::install_channel_visibility_services({});
    app_client_store::testing::start_fresh_account();
  }
  // Appends the group to a copy of the signal's list and stores it back. As rows are built from
  // the last record, the group added last becomes row 0. Channels get an id only, with no name and
  // no archive mark.
  static void group(const std::string& id, const std::string& name, const std::string& bio,
                    std::vector<std::string> channels, std::int64_t created_at = 0) {
    auto rows = groups_api::USER_GROUPS.peek();
    wire::UserGroupRecord g;
    g.set_id(id);
    g.set_name(name);
    g.set_bio(bio);
    g.set_created_at(created_at);
    rows.push_back(g);
    groups_api::USER_GROUPS.set(rows);
    auto cache = GROUP_CHANNELS_CACHE.peek();
    // Indexing the map creates the entry, so a group given no channels still has a cached channel
    // list, an empty one.
    auto& list = (*cache.mutable_entries())[id];
    for (auto& c : channels) list.add_entries()->set_channel_uuid(c);
    GROUP_CHANNELS_CACHE.set(cache);
  }

  // The clock stands still from the real instant the test starts: the
  // expectations and the rows read it at different moments.
  veltra::testing::VirtualClock clock_{models::now_unix_ms()};
};

// Three sources compete for one preview. The channel id " new " carries spaces on purpose: its
// messages are stored under "new" and must still be found.
TEST_F(ChatListRows, GroupPreviewsComeFromThePreviewStateThenVisibleChannelsThenTheBio) {
  group("g1", "Garden", "", {"seen", "hidden", " new "}, now_s() - 5000);
  // Refuses just the chat "hidden", whose message is the newest of all; if the check were skipped,
  // "secret newest" would be the preview and the unread count would rise.
  api::install_channel_visibility_services(
      {.split_channel_chat_id = {},
       .can_view_channel = [](std::string_view, std::string_view chat) { return chat != "hidden"; }});
  store::I64Value opened;
  // The opening lies 100 s back, between "before" (200 s) and "after" (50 s), so of the incoming
  // messages in "new" just "after" is unread.
  opened.set_value((now_s() - 100) * 1000);
  app_client_store::set_value(local_store::last_opened_key("new"), opened);
  chat_local::save_chat_messages_local("new", {msg("undated", 0), msg("before", now_s() - 200),
                                               msg("after", now_s() - 50), msg("mine", now_s() - 40, true)});
  chat_local::save_chat_messages_local("hidden", {msg("secret newest", now_s() - 1)});
  // No last-opened time is stored for this channel, so its message counts although it is 300 s
  // old. With "after" that makes the 2 expected below; "undated" and the outgoing "mine" add
  // nothing.
  chat_local::save_chat_messages_local("seen", {msg("old one", now_s() - 300)});

  auto rows = build_chat_list_rows();
  ASSERT_EQ(rows.size(), 2u);  // the group and the notes
  EXPECT_EQ(rows[0].preview, "mine") << "the newest shown message of a visible channel";
  EXPECT_EQ(rows[0].last_activity, now_s() - 40);
  EXPECT_EQ(rows[0].unread, 2u) << "never opened: every dated incoming message; opened: only later ones";
  EXPECT_EQ(rows[0].time_label, device_time::format_time_ago(now_s() - 40));

  // A preview-state entry wins from 1000 ms on.
  group_previews::GroupPreviewStateMap state;
  // A reference into the local map, so later changes to the entry reach the builder only when the
  // whole state is set again.
  auto& entry = (*state.mutable_entries())["g1"];
  entry.set_body("from the preview");
  entry.set_channel_id("c-1");
  entry.set_ts_ms(999);
  group_previews::GROUP_PREVIEW_STATE.set(state);
  EXPECT_EQ(build_chat_list_rows()[0].preview, "mine") << "999 ms is no time";
  entry.set_ts_ms(1000);
  group_previews::GROUP_PREVIEW_STATE.set(state);
  rows = build_chat_list_rows();
  EXPECT_EQ(rows[0].preview, "from the preview");
  // 1000 ms is second 1, far older than "mine", so the preview-state entry wins by being present
  // and not by being newer.
  EXPECT_EQ(rows[0].last_activity, 1);
}

TEST_F(ChatListRows, ARecentMessagesEntryPreviewsAndCountsANeverOpenedChannel) {
  group("g1", "Garden", "", {"c1", "c2"});
  // Sequence and time disagree here: sequence 2 was sent 50 s ago and sequence 1 only 5 s ago. The
  // higher sequence gives both the preview and the activity time.
  api::CHANNEL_RECENT_MESSAGES.set(
      {{"c1", {{"", "older seq", 1, (now_s() - 5) * 1000}, {"", "newest seq", 2, (now_s() - 50) * 1000}}}});
  auto rows = build_chat_list_rows();
  EXPECT_EQ(rows[0].preview, "newest seq");
  EXPECT_EQ(rows[0].last_activity, now_s() - 50);
  // Two recent messages still add just 1, since a channel known only this way counts as one unread
  // however many entries it has.
  EXPECT_EQ(rows[0].unread, 1u) << "c1 unopened without a cached list; c2 absent from the map";
  store::I64Value opened;
  // Five milliseconds after the epoch is long before both messages, yet the count drops to 0: for
  // a channel without a cached list, having been opened at all is enough.
  opened.set_value(5);
  app_client_store::set_value(local_store::last_opened_key("c1"), opened);
  EXPECT_EQ(build_chat_list_rows()[0].unread, 0u);
}

TEST_F(ChatListRows, OnlyChannelsTheUserCanOpenKeepAGroupUnread) {
  // Each channel holds one unread post; only "open" can be opened: the
  // others are archived by the service, archived on this device by name, or
  // not visible to the member.
  group("g1", "Garden", "", {});
  auto cache = GROUP_CHANNELS_CACHE.peek();
  auto& list = (*cache.mutable_entries())["g1"];
  // Hands back the new record so that a caller can mark it archived in the same statement.
  const auto channel = [&list](const std::string& id, const std::string& name) {
    wire::ChannelRecord* record = list.add_entries();
    record->set_channel_uuid(id);
    record->set_name(name);
    return record;
  };
  channel("open", "general");
  channel("gone", "old-news")->set_archived_at("2026-01-01T00:00:00Z");
  channel("shelved", "Trips");
  channel("hidden", "staff");
  GROUP_CHANNELS_CACHE.set(cache);
  // The device's archive holds "trips" while the channel is named "Trips", so the match must
  // ignore case.
  ARCHIVED_CHANNELS.set({{"g1", {"trips"}}});
  api::install_channel_visibility_services(
      {.split_channel_chat_id = {},
       .can_view_channel = [](std::string_view, std::string_view chat) { return chat != "hidden"; }});
  for (const char* id : {"open", "gone", "shelved", "hidden"}) {
    chat_local::save_chat_messages_local(id, {msg(std::string("post in ") + id, now_s() - 60)});
  }
  // A channel never opened and known only by its recent messages counts too,
  // unless it cannot be opened.
  api::CHANNEL_RECENT_MESSAGES.set({{"gone-too", {{"", "seq", 1, (now_s() - 5) * 1000}}}});
  // The local list is still the one inside the copied cache, so the channel is added there and the
  // cache must be set again for the builder to see it.
  channel("gone-too", "older")->set_archived_at("2026-01-02T00:00:00Z");
  GROUP_CHANNELS_CACHE.set(cache);

  const auto rows = build_chat_list_rows();
  EXPECT_EQ(rows[0].unread, 1u) << "only the open channel's post";
  EXPECT_EQ(rows[0].preview, "post in open");

  store::I64Value opened;
  // Opened at this very instant, later than the post of 60 s ago, which therefore no longer
  // counts; the three channels that cannot be opened must not hold the group unread.
  opened.set_value(models::now_unix_ms());
  app_client_store::set_value(local_store::last_opened_key("open"), opened);
  EXPECT_EQ(build_chat_list_rows()[0].unread, 0u) << "read once its one openable channel is opened";
}

// Carries the count out of the component, which renders nothing the test could look at.
std::uint32_t g_first_unread = 0;

// The memo caches the built rows and builds them again only after a source it has read changes,
// which is what the test below observes. Taking row 0 needs at least one row; outside Law
// Enforcement mode the notes row ensures that.
veltra::Element FirstRowUnread() {
  const auto rows = veltra::use_memo([] { return build_chat_list_rows(); });
  g_first_unread = rows.read()[0].unread;
  return veltra::empty();
}

// A channel's stored list is no signal: a mounted list learns of a message
// stored into it (a live one, for a channel no chat view shows) from the
// refresh tick its writer queues.
TEST_F(ChatListRows, AMountedListRecountsAChannelAfterTheRefreshTick) {
  // The group exists before the list is mounted, so the first build reads c1 while it has no
  // messages and gives 0.
  group("g1", "Garden", "", {"c1"});
  veltra::testing::TestDom list(FirstRowUnread);
  EXPECT_EQ(g_first_unread, 0u);
  chat_local::save_chat_messages_local("c1", {msg("live", now_s() - 5)});
  // Clears the throttle so that an earlier tick cannot hold this one back; the reset at the end
  // does the same for the tests that follow.
  signal_queue::testing::reset_refresh_tick_throttle();
  signal_queue::queue_refresh_tick();
  // Re-rendering happens here, so the tick must be queued before it and the count read after it.
  list.settle();
  EXPECT_EQ(g_first_unread, 1u);
  signal_queue::testing::reset_refresh_tick_throttle();
}

TEST_F(ChatListRows, AGroupWithoutMessagesShowsItsBioOrTheGreeting) {
  // g1 is newer (10 s) than g2 (20 s) but comes second, which shows that build order follows the
  // record's position and not its time. Without messages the creation time serves as the activity.
  group("g1", "First", "Our bio", {}, now_s() - 10);
  group("g2", "Second", "", {}, now_s() - 20);
  const auto rows = build_chat_list_rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, "g2") << "the last group comes first";
  EXPECT_EQ(rows[0].preview, "Group created \u2014 say hi.");
  EXPECT_EQ(rows[0].time_label, device_time::format_time_ago(now_s() - 20));
  EXPECT_EQ(rows[0].order, 0u);
  EXPECT_EQ(rows[1].preview, "Our bio");
  EXPECT_EQ(rows[1].order, 1u);
  EXPECT_EQ(rows[1].last_activity, now_s() - 10);
}

// The handle label and discovery method are fixed values that the row test expects to find copied
// into the entry. Empty last_body and zero last_seen leave the record with nothing of its own to
// show.
inbound_dm_records::ReceivedDmRecord received(std::string chat, std::string title, std::string last_body = "",
                                              std::int64_t last_seen = 0) {
  inbound_dm_records::ReceivedDmRecord r;
  r.set_chat_id(std::move(chat));
  r.set_title(std::move(title));
  r.set_last_body(std::move(last_body));
  r.set_last_seen_ts(last_seen);
  r.set_handle_label("handle");
  r.set_discovery_method("nearby");
  return r;
}

// An id of 0 stands for a message delivered without one; the unread count then compares bodies
// instead.
wire::InboundDmMessage inbound(std::string chat, std::string body, std::int64_t id, std::int64_t at) {
  wire::InboundDmMessage r;
  r.set_chat_id(std::move(chat));
  r.set_body(std::move(body));
  r.set_msg_id(id);
  r.set_received_ts(at);
  return r;
}

// Four records are read backwards: only_body gets 1000, later 1001, quiet is skipped and kDm gets
// 1002. A skipped record therefore uses up no order number.
TEST_F(ChatListRows, DirectRowsComeFromReceivedRecordsLastFirst) {
  const std::string quiet = "app-dm:tavikaccountid1-tavikaccountid3";
  const std::string later = "app-dm:tavikaccountid1-tavikaccountid4";
  const std::string only_body = "app-dm:tavikaccountid1-tavikaccountid5";
  inbound_dm_records::RECEIVED_DM_CHANNELS.set(
      {received(kDm, "dee"), received(quiet, "quiet", "[chat-audit] found by phone"), received(later, "kay"),
       received(only_body, "bo", "hi there", 77)});
  chat_local::save_chat_messages_local(kDm, {msg("hello", now_s() - 30, false, 5)});
  // Sent in the same second as the inbound message stored next, to force a tie between the two
  // sources.
  chat_local::save_chat_messages_local(later, {msg("same time cached", now_s() - 10)});
  inbound_dm_records::INBOUND_DM_MESSAGES.set({inbound(later, "same time inbound", 8, now_s() - 10)});

  auto rows = build_chat_list_rows();
  ASSERT_EQ(rows.size(), 4u) << "the audit-only record has no row";
  EXPECT_EQ(rows[0].id, only_body);
  EXPECT_EQ(rows[0].order, 1000u);
  EXPECT_EQ(rows[0].preview, "hi there") << "the record's last body when nothing else shows";
  EXPECT_EQ(rows[0].last_activity, 77);
  EXPECT_EQ(rows[0].handle_label, "handle");
  EXPECT_EQ(rows[0].discovery_method, "nearby");
  EXPECT_EQ(rows[1].id, later);
  EXPECT_EQ(rows[1].preview, "same time cached") << "equal times prefer the cached message";
  EXPECT_EQ(rows[1].title, "kay");
  EXPECT_EQ(rows[2].id, kDm);
  EXPECT_EQ(rows[2].order, 1002u);
  EXPECT_EQ(rows[2].alt_account_key, "tavikaccountid2");
  EXPECT_EQ(rows[3].id, "self");

  // A chat's row looked up alone is the list's row, its place included.
  group("g1", "Garden", "bio", {"c1"});
  group("g2", "Book club", "", {});
  rows = build_chat_list_rows();
  ASSERT_EQ(rows.size(), 6u);
  // Compares whole entries, so a row looked up alone must also carry the order number it would
  // have had among the others, although those are not built.
  for (const ChatListEntry& row : rows) EXPECT_EQ(listed_chat_entry(row.id), row) << row.id;
  EXPECT_EQ(listed_chat_entry(quiet), std::nullopt) << "the audit-only record has no row";
  EXPECT_EQ(listed_chat_entry("app-dm:nobody"), std::nullopt);

  inbound_dm_records::INBOUND_DM_MESSAGES.set({inbound(later, "newer inbound\nsecond line", 8, now_s() - 9)});
  // The two group rows now come first, so index 3 is the chat `later`: g2, g1, only_body, later.
  // The line break in the body becomes a space, and being one second newer the inbound message now
  // beats the cached one.
  EXPECT_EQ(build_chat_list_rows()[3].preview, "newer inbound second line");
  EXPECT_EQ(build_chat_list_rows()[3].last_activity, now_s() - 9);
  EXPECT_EQ(listed_chat_entry(later), build_chat_list_rows()[3]);
}

// Sign-in writes the same last-seen time into every record, so using it would make old chats look
// fresh. The time held in the last message's id must win over it.
TEST_F(ChatListRows, ADirectRowWithoutStoredMessagesTakesItsLastMessagesTime) {
  // Both records were made at one sign-in; the server named each one's last message.
  const std::int64_t signed_in = now_s() - 5;
  const std::int64_t hours_ago = now_s() - 3 * 3600;
  const std::int64_t minutes_ago = now_s() - 4 * 60;
  // Builds an id from a time: milliseconds since the snowflake epoch, shifted above the 22 low
  // bits. Those bits stay zero, and a whole second goes in, so the same second comes back out.
  const auto snowflake = [](std::int64_t unix_seconds) {
    return (unix_seconds * 1000 - chat_local::kSnowflakeEpochUnixMs) << 22;
  };
  auto older = received("app-dm:tavikaccountid1-tavikaccountid3", "old", "from hours ago", signed_in);
  older.set_last_msg_id(snowflake(hours_ago));
  auto newer = received("app-dm:tavikaccountid1-tavikaccountid4", "new", "from minutes ago", signed_in);
  newer.set_last_msg_id(snowflake(minutes_ago));
  auto unnamed = received("app-dm:tavikaccountid1-tavikaccountid5", "none", "no id", signed_in);
  // Stored as newer, older, unnamed and built from the end: unnamed is row 0, older row 1 and
  // newer row 2.
  inbound_dm_records::RECEIVED_DM_CHANNELS.set({newer, older, unnamed});

  auto rows = build_chat_list_rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].last_activity, hours_ago);
  EXPECT_EQ(rows[1].time_label, device_time::format_time_ago(hours_ago));
  EXPECT_EQ(rows[2].last_activity, minutes_ago);
  EXPECT_EQ(rows[0].last_activity, signed_in) << "no message named: when the record last saw the chat";

  // Once the chat's messages are stored, their newest time holds.
  chat_local::save_chat_messages_local(older.chat_id(), {msg("stored", hours_ago + 60)});
  EXPECT_EQ(build_chat_list_rows()[1].last_activity, hours_ago + 60);
}

TEST_F(ChatListRows, UnreadCountsEachInboundMessageOnceSinceTheLastOpening) {
  // The last body "x" gives the chat something to show by itself, so the row does not depend on
  // which inbound messages are counted.
  inbound_dm_records::RECEIVED_DM_CHANNELS.set({received(kDm, "dee", "x")});
  store::I64Value opened;
  opened.set_value((now_s() - 100) * 1000);
  app_client_store::set_value(local_store::last_opened_key(kDm), opened);
  inbound_dm_records::INBOUND_DM_MESSAGES.set({
      inbound(kDm, "before", 1, now_s() - 200),                                      // read already
      inbound(kDm, "a", 2, now_s() - 50), inbound(kDm, "a again", 2, now_s() - 40),  // one id
      inbound(kDm, "a", 0, now_s() - 30),                                            // repeats an id'd body
      inbound(kDm, "b", 0, now_s() - 20), inbound(kDm, "b", 0, now_s() - 10),        // one id-less body
  });
  // "before" is older than the opening. Id 2 counts once, the id-less "a" is taken for that same
  // message, and the two id-less "b" make one: 1 + 1 = 2.
  EXPECT_EQ(build_chat_list_rows()[0].unread, 2u);

  // Ids out of order (a late delivery of an older message) and repeated apart.
  inbound_dm_records::INBOUND_DM_MESSAGES.set({
      inbound(kDm, "c", 9, now_s() - 60),
      inbound(kDm, "a", 2, now_s() - 50),
      inbound(kDm, "c", 9, now_s() - 45),
      inbound(kDm, "d", 5, now_s() - 40),
      inbound(kDm, "c", 0, now_s() - 30),  // repeats an id'd body
      inbound(kDm, "e", 0, now_s() - 20),
      inbound(kDm, "b", 0, now_s() - 15),
      inbound(kDm, "e", 0, now_s() - 10),
  });
  // Comparing neighbours would count id 9 twice, since 2 stands between its copies, and trusting
  // rising ids would drop 2 and 5. Seen ids and bodies must be remembered across the whole list.
  EXPECT_EQ(build_chat_list_rows()[0].unread, 5u) << "ids 9, 2, 5; id-less bodies b and e";
}

// Nothing was ever opened here, so the last-opened time cannot make the line read; only the state
// of the call can.
TEST_F(ChatListRows, ACallThatTookPlaceLeavesItsClosedLineReadAndAMissedOneUnread) {
  inbound_dm_records::RECEIVED_DM_CHANNELS.set({received(kDm, "dee", "x")});
  // The ring arrived; the call ended here and closed the cached copy of its line.
  inbound_dm_records::INBOUND_DM_MESSAGES.set(
      {inbound(kDm, "[app-call:c1:voice_1on1] Calling…", 31, now_s())});
  // The cached copy is one second older than the inbound record, so choosing by time would show
  // the ringing line. The shared id 31 marks both as one message, and the closed copy speaks for
  // it.
  chat_local::save_chat_messages_local(
      kDm, {msg("[app-call:c1:voice_1on1:ended:42] Call · 00:42", now_s() - 1, false, 31)});
  // Copies the entry, since the vector it comes from is gone at the end of the statement.
  auto row = build_chat_list_rows()[0];
  EXPECT_EQ(row.preview, "📞 Call ended · 00:42") << "not \"Incoming call\" after the call";
  EXPECT_EQ(row.unread, 0u);

  chat_local::save_chat_messages_local(
      kDm, {msg("[app-call:c1:voice_1on1:missed] Missed call", now_s() - 1, false, 31)});
  row = build_chat_list_rows()[0];
  EXPECT_EQ(row.preview, "📞 Missed call");
  EXPECT_EQ(row.unread, 1u) << "a missed call waits to be seen";
}

// Checks two sorts against each other: the comparison function run through a stable sort, and the
// keyed sort over pointers. Both must give the same order, ties included.
TEST_F(ChatListRows, PinnedRowsFollowTheirOrderThenActivityThenOrderNumber) {
  auto row = [](std::string id, std::int64_t activity, std::uint32_t order, bool by_default = false) {
    ChatListEntry e;
    e.id = std::move(id);
    e.last_activity = activity;
    e.order = order;
    e.pinned_by_default = by_default;
    return e;
  };
  // "c" is pinned but has no place in the pinned order, "x" has a place but no row, and "self" has
  // no override, so its default pin holds.
  PIN_OVERRIDES.set({{"a", true}, {"b", true}, {"c", true}, {"u1", false}});
  PINNED_ORDER.set({"x", "b", "a"});
  // u2 and u4 agree in activity and order number, so only their input order separates them. u1 has
  // the same activity but the higher number 3 and goes after both.
  std::vector<ChatListEntry> rows = {row("u1", 50, 3),        row("a", 100, 0), row("c", 1, 1),
                                     row("self", 0, 0, true), row("u2", 50, 2), row("b", 1, 5),
                                     row("u3", 60, 9),        row("u4", 50, 2)};
  // The keyed sort the list uses gives the comparison's order, ties kept.
  auto sorted_ids = [&] {
    // Sorting pointers leaves `rows` as it was. They are gathered anew on each call because the
    // rows themselves are moved about in between.
    std::vector<const ChatListEntry*> pointers;
    for (const auto& r : rows) pointers.push_back(&r);
    sort_chat_list_rows(pointers);
    std::vector<std::string> out;
    for (const ChatListEntry* r : pointers) out.push_back(r->id);
    return out;
  };
  // Must be taken before the sort below rearranges `rows` in place; afterwards both sorts would no
  // longer start from the same input.
  const std::vector<std::string> keyed = sorted_ids();
  std::stable_sort(rows.begin(), rows.end(), chat_list_row_order);
  std::vector<std::string> ids;
  for (auto& r : rows) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "a", "c", "self", "u3", "u2", "u4", "u1"}))
      << "listed pins in list order, unlisted pins by activity, \"self\" at activity 0 last among them";
  EXPECT_EQ(keyed, ids);

  // An explicit false beats the default pin, and the place "self" has in the pinned order then
  // means nothing. "a" loses its place and is ranked by activity: 100, ahead of "c" with 1.
  PIN_OVERRIDES.with_mut([](PinOverrides& o) { o["self"] = false; });
  PINNED_ORDER.set({"self", "b"});
  // Reversing the sorted rows puts u4 before u2, so a stable sort must now return that tie the
  // other way round.
  std::reverse(rows.begin(), rows.end());  // ties come in another order
  const std::vector<std::string> keyed_again = sorted_ids();
  std::stable_sort(rows.begin(), rows.end(), chat_list_row_order);
  ids.clear();
  for (auto& r : rows) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "a", "c", "u3", "u4", "u2", "u1", "self"}))
      << "an unpinned \"self\" sorts among the unpinned rows";
  EXPECT_EQ(keyed_again, ids);
}

// All four rows are titled "Sam", and the only cached profile of that name is the blocked
// tavikaccountid9. The first id names tavikaccountid2, blocked; the second tavikaccountid3, not
// blocked, so its title must not be consulted. The provisional id names no resolved peer and falls
// back to the title. The group is skipped.
TEST_F(ChatListRows, BlockingOnePeerNeverHidesAnotherChatOfTheSameName) {
  const std::string other = "app-dm:tavikaccountid1-tavikaccountid3";
  const std::string provisional = "app-id-dm:tavikaccountid1-tavikaccountid8";
  store::CachedContact sam;
  sam.set_tavikaccountid("tavikaccountid9");
  sam.set_display_name("Sam");
  api::store_cached_contact(sam);
  friend_state::BLOCKED_USERS.set({"tavikaccountid2", "tavikaccountid9"});
  auto entry = [](std::string id, std::string title, bool group = false) {
    ChatListEntry e;
    e.id = std::move(id);
    e.title = std::move(title);
    e.is_group = group;
    return e;
  };
  const auto hidden = hidden_peer_ids(
      {entry(kDm, "Sam"), entry(other, "Sam"), entry(provisional, "Sam"), entry("g1", "Sam", true)});
  EXPECT_EQ(hidden, (std::set<std::string>{kDm, provisional}))
      << "the id names the peer; only an id without one falls back to the title";
}

TEST_F(ChatListRows, TheNotesRowAndTheLookup) {
  auto self = self_notes_chat_entry();
  ASSERT_EQ(self.size(), 1u);
  EXPECT_EQ(self[0].id, "self");
  EXPECT_EQ(self[0].title, "Self (Only You)");
  EXPECT_EQ(self[0].preview, "Tap here to write notes to yourself");
  EXPECT_EQ(self[0].time_label, "");
  EXPECT_TRUE(self[0].pinned_by_default);

  store::SelfNoteRecordsList notes;
  notes.add_entries()->set_created_at(now_s() - 120);
  self_notes::SELF_NOTES.set(notes);
  EXPECT_EQ(self_notes_chat_entry()[0].time_label, "2 mins ago");
  // The note's age shows only in the label; activity stays 0, which places the row after pinned
  // chats that have any activity and no place in the pinned order.
  EXPECT_EQ(self_notes_chat_entry()[0].last_activity, 0);

  inbound_dm_records::RECEIVED_DM_CHANNELS.set({received(kDm, "dee", "hello")});
  EXPECT_EQ(find_chat_list_entry("self")->title, "Self (Only You)");
  // The chat has a row, as the next lookup proves, but this function does not search the built
  // list.
  EXPECT_EQ(find_chat_list_entry(kDm), std::nullopt) << "only the notes row is found";
  EXPECT_EQ(listed_chat_entry(kDm)->preview, "hello");
  EXPECT_EQ(listed_chat_entry("app-dm:nobody"), std::nullopt);
}

// Three rows are expected, one group and two DMs: this mode adds no notes row and shows nothing of
// the own account's group.
TEST_F(ChatListRows, LawEnforcementRowsShowTheInspectedAccount) {
  le_mode::LE_SESSION_ACTIVE.set(true);
  group("g1", "Own group", "", {});
  EXPECT_TRUE(build_chat_list_rows().empty()) << "no account inspected";
  store::LeInspectionState target;
  target.set_target_tavikaccountid("tavikaccountid5");
  le_mode::LE_INSPECTING.set(target);
  using le_inspect_data::write_le_inspect;
  // Read after the target is set and passed with each write, so that all the inspected data
  // belongs to one generation.
  const auto generation = le_inspect_data::le_inspect_generation();
  wire::UserGroupRecord group;
  group.set_id("g9");
  group.set_name("Their group");
  group.set_created_at(5000);
  write_le_inspect(generation, le_inspect_data::LE_INSPECT_GROUPS, {group});
  models::DmChannelSummary zed;
  zed.channel_id = "dm1";
  zed.peer_tavikaccountid = "tavikaccountid6";
  // The padded user name must be trimmed and the blank display name passed over, giving "@zed".
  // The second chat has neither name and shows the account id.
  zed.peer_username = " zed ";
  zed.peer_display_name = "  ";
  zed.created_at = "77";
  models::DmChannelSummary other;
  other.channel_id = "dm2";
  other.peer_tavikaccountid = "tavikaccountid7";
  other.last_message = "yo";
  // One minute and 18 seconds after the epoch, so second 78; the first chat gives its time as
  // plain digits, and both forms must be understood.
  other.created_at = "1970-01-01T00:01:18Z";
  write_le_inspect(generation, le_inspect_data::LE_INSPECT_DM_CHANNELS, {zed, other});
  // The true shows up as pinned_by_default on the row of dm2.
  write_le_inspect(generation, le_inspect_data::LE_INSPECT_CHAT_VIEW,
                   {{"dm2", models::ChatViewState{true, std::nullopt}}});
  models::FriendGraph graph;
  graph.blocked = {"tavikaccountid7"};
  write_le_inspect(generation, le_inspect_data::LE_INSPECT_FRIENDS, graph);
  const auto rows = build_chat_list_rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].preview, "Group");
  EXPECT_EQ(rows[0].last_activity, 5000);
  EXPECT_EQ(rows[1].title, "@zed");
  EXPECT_EQ(rows[1].preview, "No messages yet");
  // Order numbers of DM rows do not start at 1000 in this mode: the first one after the single
  // group gets 1.
  EXPECT_EQ(rows[1].order, 1u);
  EXPECT_EQ(rows[1].last_activity, 77);
  EXPECT_EQ(rows[2].title, "tavikaccountid7");
  EXPECT_EQ(rows[2].last_activity, 78);
  EXPECT_TRUE(rows[2].pinned_by_default);
  // The result holds the channel id, found through the peer's account id in the inspected block
  // list.
  EXPECT_EQ(hidden_peer_ids(rows), (std::set<std::string>{"dm2"}));
  // Leaves the mode and drops the inspected data, so that later tests build the signed-in
  // account's rows again.
  le_mode::LE_INSPECTING.set(std::nullopt);
  le_mode::LE_SESSION_ACTIVE.set(false);
  le_inspect_data::clear_le_inspect_data();
}

// Needs no fixture, since all it checks comes from the event passed in or is a fixed value.
TEST(SystemNotePreview, AnEventIsASystemLineAtItsTime) {
  store::HomeEventRecord event;
  event.set_id(4);
  event.set_text("Something happened");
  event.set_created_at(1'700'000'000);
  const wire::ChatMessage m = system_note_preview(event);
  EXPECT_EQ(m.text(), "Something happened");
  EXPECT_EQ(m.sent_at_ts(), 1'700'000'000);
  EXPECT_EQ(m.id(), 4u);
  EXPECT_EQ(m.sender_id(), "system_message");
  EXPECT_FALSE(m.is_outgoing());
}

TEST_F(ChatListRows, AMessagePreviewEntryNeedsAServerIdAndALine) {
  wire::ChatMessage m = msg("see you at noon", now_s(), true);
  EXPECT_EQ(message_preview_entry(kDm, m), std::nullopt) << "no server id";
  m.set_server_message_id(55);
  const auto entry = message_preview_entry(kDm, m);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->server_message_id, 55);
  // Searches for the text instead of comparing the line, because a sender label may stand in front
  // of it.
  EXPECT_NE(entry->text.find("see you at noon"), std::string::npos) << entry->text;
  // The server id 55 stays in place, so only the audit body, which has no preview line, can make
  // the result empty.
  m.set_text("[chat-audit] muted");
  EXPECT_EQ(message_preview_entry(kDm, m), std::nullopt);
}

}  // namespace
}  // namespace tavik::chat_list
