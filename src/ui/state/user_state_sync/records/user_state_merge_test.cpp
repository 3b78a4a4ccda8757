// A pulled snapshot merged into the local state, field by field, served by
// the stand-in.
#include "src/ui/state/user_state_sync/records/user_state_merge.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/session_epoch.h"
#include "src/ui/birthday/birthday.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/chat_list/chat_list_stores/archived_chats.h"
#include "src/ui/chat_list/chat_list_stores/pin_stores.h"
#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/contact_card/friend_state/critical_allowed_peers.h"
#include "src/ui/contact_card/friend_state/incoming_requests.h"
#include "src/ui/contact_card/friend_state/reported_users.h"
#include "src/ui/contacts/contact_sources/contact_sources.h"
#include "src/ui/contacts/lobby_location/lobby_location.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/dm_genesis/group_locks.h"
#include "src/ui/state/economy/brainrot_activity.h"
#include "src/ui/state/home_notifications/home_feed.h"
#include "src/ui/state/home_scroll/home_scroll_return.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/state/nearby_visibility/nearby_visibility.h"
#include "src/ui/state/user_content/my_reactions.h"
#include "src/ui/state/user_state_sync/records/user_state_records.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "src/ui/state/user_state_sync/user_state_records_hooks.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"
#include "wire/account_state_codec.h"

namespace tavik::user_state_sync {
namespace {

using api::testing::base64_of;
// The largest lootbox count, used for the saturation case. It also serves as a source message id,
// to show that the full unsigned 32-bit range survives the merge and the store.
constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

// Checks the pure function alone, with no store or server. Each row gives the local pair, the
// server pair and the expected count, hour and write flag.
TEST(LootboxMerge, TheLargerCountWinsAndTheOlderSideCatchesUp) {
  struct Case {
    std::uint32_t local_count;
    std::int64_t local_hour;
    std::uint32_t server_count;
    std::int64_t server_hour;
    LootboxMerge expected;
  };
  // In the second row the local side is newer, yet a write is still due: the server's 3 catches up
  // by min(3, 5) to 6, which is above the local 5. In the row with 7 at hour 200, the empty server
  // side is credited min(200, 7) = 7, which only equals the local count. In the last row the gap
  // is 2^64 - 1, so it fits only an unsigned type, and 1 + min(gap, 1) gives 2.
  const Case cases[] = {
      {3, 100, 5, 103, {6, 103, true}},   // 3 + min(3, 5)
      {5, 103, 3, 100, {6, 103, true}},   // the same seen from the other side
      {2, 100, 1, 100, {2, 100, false}},  // a tie: the server is newer, nothing above the local count
      {2, 100, 4, 100, {4, 100, true}},
      {7, 200, 0, 0, {7, 200, false}},                // an empty server changes nothing
      {0, 0, 9, 50, {9, 50, true}},                   // a fresh device takes the server's
      {kMax - 1, 0, 10, 1'000, {kMax, 1'000, true}},  // saturates
      {1,
       std::numeric_limits<std::int64_t>::min(),
       1,
       std::numeric_limits<std::int64_t>::max(),
       {2, std::numeric_limits<std::int64_t>::max(), true}},
  };
  for (const Case& c : cases) {
    // Compares count, hour and write flag together through the struct's equality; the streamed
    // text names the failing pairs, since the rows have no titles.
    EXPECT_EQ(merge_lootbox_state(c.local_count, c.local_hour, c.server_count, c.server_hour), c.expected)
        << c.local_count << "@" << c.local_hour << " + " << c.server_count << "@" << c.server_hour;
  }
}

// Leaves the other fields at their defaults, so such a group is unlocked and its link switch is
// off unless the test sets them.
wire::UserGroupRecord group_of(std::string id, std::string name, bool searchable, std::int64_t revision) {
  wire::UserGroupRecord group;
  group.set_id(std::move(id));
  group.set_name(std::move(name));
  group.set_searchable(searchable);
  group.set_searchability_revision(revision);
  return group;
}

class UserStateMerge : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    install_user_state_records();
    // An applied pull also fetches the read state and the chat view. Empty objects give both
    // requests an answer that names no chat, so tests that don't care about them see no effect.
    stand_in().put_state(std::string("me-read-state/") + kToken, {{"text", "{}"}});
    stand_in().put_state(std::string("me-chat-view/") + kToken, {{"text", "{}"}});
  }
  void TearDown() override {
    StandInTest::TearDown();
    // Replaces the hooks with empty ones, so that those of this fixture do not last into the next
    // test.
    install_user_state_record_hooks({});
  }

  // Puts the snapshot on the server in its encoded form. Later changes to the object have no
  // effect until it is seeded again.
  static void seed_server(const wire::UserStateSnapshot& snapshot) {
    stand_in().put_state(std::string("user-state/") + kToken,
                         {{"body_base64", base64_of(wire::encode_user_state_snapshot(snapshot))}});
  }

  // One pull, and the read-state pull an applied one starts, to their end.
  static void pull(std::int64_t epoch = models::peek_session_epoch()) {
    // Taken before the pull, so that tasks already alive are not waited for. hydrate_user_state
    // may return while the read-state pull it started still runs, and checks made then could see
    // half of the result.
    const std::size_t before = veltra::testing::live_task_count();
    run(hydrate_user_state(epoch));
    ASSERT_TRUE(veltra::testing::run_until([&] { return veltra::testing::live_task_count() <= before; }));
  }

  // Copies the raw bytes under each key, so that comparing two copies also shows writes to keys a
  // test does not name. The map is ordered, so the order in which keys are listed does not matter.
  static std::map<std::string, std::string> whole_store() {
    std::map<std::string, std::string> store;
    for (const std::string& key : app_client_store::keys_with_prefix("")) {
      // A null pointer means the key has no bytes; it is left out of the copy.
      if (const std::string* bytes = app_client_store::detail::find_bytes(key)) store[key] = *bytes;
    }
    return store;
  }
};

// Gives most parts of the state a local value that collides with the server's and a server value
// that is new, then checks after one pull which of them won. Colliding entries differ in a visible
// field, so that keeping the local one can be told from taking the server's.
TEST_F(UserStateMerge, EachFieldMergesByItsRule) {
  // Local state.
  groups_api::USER_GROUPS.set({group_of("known", "Local name", true, 5), group_of("equal", "E", false, 3)});
  store::HomeEventRecord event;
  event.set_id(1);
  event.set_text("local");
  home_notifications::HOME_FEED_EVENTS.set({event});
  user_content::MY_REACTIONS.set({{.chat_id = "c", .msg_id = 1, .emoji = "x"}});
  // The server sends another route for "acc", which must lose.
  contacts::save_contact_sources({{"acc", "local-route"}});
  friend_state::REPORTED_USERS.set({"r0"});
  friend_state::HANDLED_FRIEND_REQUESTS.set({"h0"});
  economy::BrainrotActivityEntry gift;
  gift.id = 4;
  economy::save_brainrot_activity_capped({gift});
  // Together with the server's 5 at hour 103 this must come out as 6 at hour 103.
  lootbox::store_lootbox_state(3, 100);
  birthday::PROFILE_BIRTHDAY.set("1990-01-01");
  // Lower than the server's stamp of 60, so the server's birthday is the newer one.
  birthday::store_birthday_set_at_ms(50);
  // Set here so that its removal by the unconfirmed server birthday can be seen.
  birthday::set_birthday_flag();
  // One entry is known by its msg_id, the other only by chat and receive time, so both ways of
  // finding duplicates are used.
  inbound_dm_records::INBOUND_DM_MESSAGES.with_mut([](auto& list) {
    wire::InboundDmMessage numbered;
    numbered.set_msg_id(10);
    numbered.set_body("local");
    wire::InboundDmMessage unnumbered;
    unnumbered.set_chat_id("dm");
    unnumbered.set_received_ts(77);
    list.push_back(numbered);
    list.push_back(unnumbered);
  });
  friend_state::PendingFriendRequest request;
  request.set_name("ana");
  request.set_source("local");
  friend_state::INCOMING_REQUEST_LIST.set({request});
  store::LobbyLocation lobby;
  lobby.set_label("local");
  lobby.set_set_at_ms(9'000);
  lobby_location::save_lobby_location(lobby);
  // The snapshot carries other peers, and the merge must leave this set alone.
  friend_state::CRITICAL_ALLOWED_PEERS.set({"mine"});

  // The server's.
  wire::UserStateSnapshot server;
  auto* locked = server.add_user_groups();
  *locked = group_of("known", "Server name", false, 4);  // renamed, older revision
  locked->set_locked(true);
  locked->set_lock_appeal_status("rejected");
  locked->set_lock_decided_at_ms(12);
  // Sent with an older revision on purpose: the link switch must be taken although searchability
  // from the same record is not.
  locked->set_group_link_enabled(true);
  *server.add_user_groups() = group_of("equal", "E", true, 3);
  *server.add_user_groups() = group_of("new", "New group", true, 1);
  // The server's record for "equal" is not locked, so the pull has to clear this lock.
  dm_genesis::set_group_lock("equal", {});
  auto* same_event = server.add_home_events();
  same_event->set_id(1);
  same_event->set_text("server copy");
  auto* new_event = server.add_home_events();
  new_event->set_id(2);
  // The largest unsigned value would show a narrowing to a signed type on the way into the store.
  new_event->set_source_message_id(kMax);
  auto* reaction = server.add_my_reactions();
  reaction->set_chat_id("c");
  reaction->set_message_id(1);
  reaction->set_emoji("x");
  auto* new_reaction = server.add_my_reactions();
  new_reaction->set_chat_id("c");
  new_reaction->set_message_id(2);
  new_reaction->set_emoji("y");
  (*server.mutable_profile_sources())["acc"] = "server-route";
  (*server.mutable_profile_sources())["other"] = "server-route";
  server.add_reported_users_by_tavikaccountid("r1");
  // handled_friend_requests empty: the local set stays.
  server.add_brainrot_activity()->set_id(4);
  server.add_brainrot_activity()->set_id(5);
  // The gap of 3 hours is below the count of 5, so 3 is credited to the local 3.
  server.set_lootbox_count(5);
  server.set_lootbox_last_hour(103);
  server.set_nearby_visible(true);
  // A false that is sent differs from an absent field: it must switch the local true off.
  server.set_allow_email_search(false);
  // allow_username_search absent: the local switch stays.
  server.set_profile_birthday_full("2000-05-05");
  // The confirmed field is left unset, which makes this a newer but unconfirmed birthday.
  server.set_profile_birthday_set_at_ms(60);
  auto* same_dm = server.add_inbound_dm_messages();
  same_dm->set_msg_id(10);
  same_dm->set_body("server copy");
  // Has no msg_id and matches the local entry in chat and time, so it must not be added. The next
  // one differs by a single unit of time and must be.
  auto* same_unnumbered = server.add_inbound_dm_messages();
  same_unnumbered->set_chat_id("dm");
  same_unnumbered->set_received_ts(77);
  auto* new_dm = server.add_inbound_dm_messages();
  new_dm->set_chat_id("dm");
  new_dm->set_received_ts(78);
  // Carries only the name, so taking it over the local entry would lose the source "local".
  server.add_incoming_friend_requests()->set_name("ana");
  auto* new_request = server.add_incoming_friend_requests();
  new_request->set_name("bo");
  new_request->set_avatar_color(7);
  new_request->set_mutual_friends(2);
  server.set_ocd_pin_hash("server-hash");
  (*server.mutable_ocd_gates())["send_gif"] = true;
  (*server.mutable_ocd_gates())["../../elsewhere"] = true;
  server.set_lobby_lat(1.5);
  server.set_lobby_lng(2.5);
  server.set_lobby_label("server");
  server.set_lobby_set_at_ms(1'000);  // older than the local one, and still taken
  server.set_home_scroll_return(40);
  server.set_tz_offset_minutes(120);
  server.add_critical_allowed_peers_by_tavikaccountid("theirs");
  // Both switches start on. Only then does email going off prove that the server's false was
  // taken, and username staying on that an absent field was skipped.
  app_switches::DISCOVER_EMAIL.set(true);
  app_switches::DISCOVER_USERNAME.set(true);
  seed_server(server);

  pull();
  // Stops the test here if the pull was not applied, since the checks below would then fail for
  // that one reason.
  ASSERT_TRUE(USER_STATE_HYDRATED.peek());

  // 1, 2: the lock recorded, the local name and newer revision kept, the
  // link switch taken, an equal revision takes the server's, a new group appended.
  auto lock = dm_genesis::group_lock("known");
  ASSERT_TRUE(lock);
  // The decision time of 12 is above 0, so the rejection carries it.
  EXPECT_EQ(lock->appeal, ui_flags::AppealStatus::rejected(12));
  // The lock record takes the server's name, while the group list below keeps the local one.
  EXPECT_EQ(lock->group_name, "Server name");
  // The lock set before the pull is gone, because the server sent this group unlocked.
  EXPECT_FALSE(dm_genesis::is_group_locked("equal"));
  const auto& groups = groups_api::USER_GROUPS.peek();
  // Known groups keep their places and the new one goes to the end, which the indexes below rely
  // on. The assertion stops the test before a shorter list is indexed.
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].name(), "Local name");
  EXPECT_TRUE(groups[0].searchable());
  // The server's revision 4 is below 5, so the flag and the revision both stay local.
  EXPECT_EQ(groups[0].searchability_revision(), 5);
  EXPECT_TRUE(groups[0].group_link_enabled());
  // Both sides are at revision 3, and on a tie the server's flag is taken.
  EXPECT_TRUE(groups[1].searchable());
  EXPECT_EQ(groups[2].name(), "New group");
  // The stored list must equal the signal's, or the merge would be lost at the next load.
  EXPECT_EQ(groups_api::load_user_groups(), groups);
  // 3, 4: nothing present twice.
  const auto& events = home_notifications::HOME_FEED_EVENTS.peek();
  ASSERT_EQ(events.size(), 2u);
  // Event 1 keeps its local text although the server sent another one under the same id.
  EXPECT_EQ(events[0].text(), "local");
  EXPECT_EQ(events[1].source_message_id(), kMax);
  EXPECT_EQ(home_notifications::load_home_feed(), events);
  // The reaction "x" was on both sides and counts once; "y" is the added one.
  EXPECT_EQ(user_content::MY_REACTIONS.peek().size(), 2u);
  EXPECT_EQ(user_content::init_my_reactions_signal(), user_content::MY_REACTIONS.peek());
  // 5, 6: a local route is never replaced; an empty server list changes nothing.
  EXPECT_EQ(contacts::load_contact_sources(),
            (contacts::ContactSources{{"acc", "local-route"}, {"other", "server-route"}}));
  EXPECT_EQ(friend_state::REPORTED_USERS.peek(), (std::set<std::string>{"r0", "r1"}));
  EXPECT_EQ(friend_state::HANDLED_FRIEND_REQUESTS.peek(), std::set<std::string>{"h0"});
  // 7, 8
  EXPECT_EQ(economy::init_brainrot_activity_signal().size(), 2u);
  // 3 + min(103 - 100, 5) = 6, which is above both counts.
  EXPECT_EQ(lootbox::initial_lootbox_count(), 6u);
  EXPECT_EQ(lootbox::load_lootbox_last_utc_hour(), 103);
  EXPECT_EQ(lootbox::LOOTBOX_LAST_UTC_HOUR.peek(), 103);
  // 9, 10
  EXPECT_TRUE(app::NEARBY_VISIBLE.peek());
  EXPECT_FALSE(app_switches::DISCOVER_EMAIL.peek());
  // Checks the value a fresh start would read as well as the signal.
  EXPECT_FALSE(app_switches::init_discover_email_signal());
  EXPECT_TRUE(app_switches::DISCOVER_USERNAME.peek());
  // 11: the newer birthday, its flag removed.
  EXPECT_EQ(birthday::PROFILE_BIRTHDAY.peek(), "2000-05-05");
  EXPECT_EQ(birthday::load_birthday(), "2000-05-05");
  EXPECT_EQ(birthday::load_birthday_set_at_ms(), 60);
  // The local confirmation belonged to the replaced date.
  EXPECT_FALSE(birthday::birthday_confirmed());
  // 12, 13
  const auto& dms = inbound_dm_records::INBOUND_DM_MESSAGES.peek();
  // The two local entries and the one with time 78; the server's copies of the first two were
  // recognised.
  ASSERT_EQ(dms.size(), 3u);
  EXPECT_EQ(dms[0].body(), "local");
  EXPECT_EQ(dms[2].received_ts(), 78);
  // The saved list has to hold the added message too.
  EXPECT_EQ(inbound_dm_records::init_inbound_dm_messages_signal().size(), 3u);
  const auto& requests = friend_state::INCOMING_REQUEST_LIST.peek();
  ASSERT_EQ(requests.size(), 2u);
  // The local entry for "ana" was kept whole.
  EXPECT_EQ(requests[0].source(), "local");
  EXPECT_EQ(requests[1].name(), "bo");
  EXPECT_EQ(requests[1].mutual_friends(), 2u);
  // Reads the saved list back, so a merge that only set the signal would fail here.
  EXPECT_EQ(friend_state::load_pending_friend_requests(), requests);
  // 14, 15: the hash reaches the signal the lock reads; only known switches.
  EXPECT_EQ(pin_gate::OCD_PIN_HASH.peek(), "server-hash");
  EXPECT_EQ(pin_gate::init_pin_hash(), "server-hash");
  // The signal and the stored switch are checked apart, because the merge writes them in two
  // separate passes.
  EXPECT_TRUE(pin_gate::OCD_GATE_SIGNALS.send_gif.peek());
  EXPECT_TRUE(pin_gate::is_ocd_gate_enabled("send_gif"));
  // The unknown gate name from the snapshot must not have become part of a store key.
  EXPECT_EQ(app_client_store::keys_with_prefix("app.chat.ocd_gate_../").size(), 0u);
  // 16, 17
  auto stored_lobby = lobby_location::load_lobby_location();
  ASSERT_TRUE(stored_lobby);
  // The server's lobby is taken although its set time of 1,000 is below the local 9,000.
  EXPECT_EQ(stored_lobby->label(), "server");
  EXPECT_EQ(stored_lobby->lat(), 1.5);
  EXPECT_EQ(home_scroll::load_home_scroll_return(), 40.0);
  // Not taken.
  EXPECT_EQ(friend_state::CRITICAL_ALLOWED_PEERS.peek(), std::set<std::string>{"mine"});
}

// Two pulls, each with values that are missing or unusable. Nothing local may change, so each
// check expects what was set up at the start.
TEST_F(UserStateMerge, WhatTheServerLeavesOutOrCannotMeanKeepsTheLocalValue) {
  birthday::PROFILE_BIRTHDAY.set("1990-01-01");
  birthday::set_birthday_flag();
  store::LobbyLocation lobby;
  lobby.set_label("local");
  lobby.set_set_at_ms(9'000);
  lobby_location::save_lobby_location(lobby);
  // Stored and published by hand, as the merge does it. The snapshot sends no hash, which must not
  // remove the PIN.
  pin_gate::save_ocd_pin_hash("local-hash");
  pin_gate::OCD_PIN_HASH.set("local-hash");

  wire::UserStateSnapshot server;
  // Newer than the local birthday, so only the test for empty text holds it back.
  server.set_profile_birthday_set_at_ms(99);  // no text: never clears the local one
  server.set_lobby_lat(1);
  server.set_lobby_lng(1);  // set at 0: not applied
  seed_server(server);
  pull();
  EXPECT_EQ(birthday::PROFILE_BIRTHDAY.peek(), "1990-01-01");
  // The flag must survive too: the early return comes before the code that would clear it.
  EXPECT_TRUE(birthday::birthday_confirmed());
  EXPECT_EQ(lobby_location::load_lobby_location()->label(), "local");
  EXPECT_EQ(pin_gate::OCD_PIN_HASH.peek(), "local-hash");

  // An older birthday does not replace a set one; coordinates that are no
  // numbers place no lobby.
  server.set_profile_birthday_full("2000-05-05");
  // The earlier stamp of 99 was not stored, because the empty text ended that merge first. -1 is
  // still not newer, and the local birthday is not empty, so neither condition lets this one in.
  server.set_profile_birthday_set_at_ms(-1);
  // The set time is no longer 0, so the lobby now gets past the first check and only the check for
  // finite numbers can stop it.
  server.set_lobby_set_at_ms(5);
  server.set_lobby_lat(std::numeric_limits<double>::quiet_NaN());
  seed_server(server);
  USER_STATE_HYDRATED.set(false);
  pull();
  EXPECT_EQ(birthday::PROFILE_BIRTHDAY.peek(), "1990-01-01");
  EXPECT_EQ(lobby_location::load_lobby_location()->label(), "local");
}

// Applies a snapshot that touches many fields twice and compares the whole store, so that a
// duplicated entry or a second lootbox credit would show.
TEST_F(UserStateMerge, TwoPullsInARowLeaveTheSameState) {
  groups_api::USER_GROUPS.set({group_of("g", "G", true, 1)});
  // The server is 2 hours ahead with a count of 4, so the first pull credits 2. The second finds
  // both sides at 4 and hour 12, a gap of 0, and writes nothing.
  lootbox::store_lootbox_state(2, 10);
  wire::UserStateSnapshot server;
  *server.add_user_groups() = group_of("g", "G2", false, 2);
  *server.add_user_groups() = group_of("h", "H", false, 0);
  server.add_home_events()->set_id(3);
  server.add_my_reactions()->set_chat_id("c");
  server.add_brainrot_activity()->set_id(1);
  server.add_inbound_dm_messages()->set_msg_id(5);
  server.add_incoming_friend_requests()->set_name("n");
  server.add_reported_users_by_tavikaccountid("r");
  server.set_lootbox_count(4);
  server.set_lootbox_last_hour(12);
  server.set_profile_birthday_full("2000-05-05");
  // On the second pull the stamps are equal and the local text is no longer empty, so the birthday
  // is not taken again.
  server.set_profile_birthday_set_at_ms(1);
  (*server.mutable_ocd_gates())["app_lock"] = true;
  // Coordinates of 0 are a real position: the merge tests whether the fields are present, not
  // whether they are non-zero.
  server.set_lobby_lat(0);
  server.set_lobby_lng(0);
  server.set_lobby_set_at_ms(1);
  seed_server(server);
  // The read-state pull has to be repeatable too. The cursor stays at 9 the second time, and the
  // flags set the same pin again.
  stand_in().put_state(std::string("me-read-state/") + kToken, {{"text", R"({"c": {"last_snowflake": 9}})"}});
  stand_in().put_state(std::string("me-chat-view/") + kToken,
                       {{"text", R"({"c": {"pinned": true, "archived": false}})"}});

  pull();
  // Taken after the first pull has fully ended, including its read-state part, so a late write
  // cannot pass for a change made by the second.
  const auto once = whole_store();
  seed_server(server);  // the pull's owed push sent the merged state back
  pull();
  EXPECT_EQ(whole_store(), once);
  EXPECT_EQ(lootbox::initial_lootbox_count(), 4u);  // 2 + min(12 - 10, 4)
}

// The same snapshot is merged twice, once with the service's group list loaded and once without;
// only the first may hold a group back.
TEST_F(UserStateMerge, AGroupTheServicesListNoLongerHoldsIsNotBroughtBack) {
  // Left on another device: the group list of this run no longer has "gone",
  // while a snapshot pushed before still does.
  wire::UserStateSnapshot server;
  *server.add_user_groups() = group_of("stay", "Stayers", false, 0);
  *server.add_user_groups() = group_of("gone", "Leavers", false, 0);
  *server.add_user_groups() = group_of("joined", "Newcomers", false, 0);
  groups_api::USER_GROUPS.set({group_of("stay", "Stayers", false, 0)});
  // "gone" is missing both here and in the local list, which is what marks it as left. "joined" is
  // in this set and so may be added.
  groups_api::SERVER_GROUP_IDS.set({"stay", "joined"});
  // Without this flag the id set is ignored and "gone" would come back.
  groups_api::SERVER_GROUPS_LOADED.set(true);
  seed_server(server);
  pull();
  std::vector<std::string> ids;
  // Reads the stored list, so the check also covers what the merge saved.
  for (const auto& group : groups_api::load_user_groups()) ids.push_back(group.id());
  EXPECT_EQ(ids, (std::vector<std::string>{"stay", "joined"}));

  // Before this run's list has come, the snapshot's groups are added as they are.
  groups_api::USER_GROUPS.set({group_of("stay", "Stayers", false, 0)});
  groups_api::SERVER_GROUP_IDS.set({});
  // With the list not loaded, the empty id set must not be read as the user having left all
  // groups.
  groups_api::SERVER_GROUPS_LOADED.set(false);
  seed_server(server);
  pull();
  // "stay", "gone" and "joined": the group held back before is now added.
  EXPECT_EQ(groups_api::load_user_groups().size(), 3u);
}

// Changes the session while the request is on its way. The answer itself is good, so only the
// epoch check can keep it out.
TEST_F(UserStateMerge, AnAnswerForAnEarlierSessionAppliesNothing) {
  wire::UserStateSnapshot server;
  // The reported id and the nearby switch would each leave a mark if the snapshot were applied.
  server.add_reported_users_by_tavikaccountid("r");
  server.set_nearby_visible(true);
  seed_server(server);
  // The delay of 200 ms holds the answer back long enough for the epoch to change in between.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/me/state"},
                        {"delay_ms", 200},
                        {"status", 200},
                        {"body_base64", base64_of(wire::encode_user_state_snapshot(server))}});
  const auto before = whole_store();
  // Captured before the bump, so the running pull keeps the number of the session that started it.
  const auto epoch = models::peek_session_epoch();
  bool done = false;
  // Runs detached, because the test body has to go on and change the epoch before the pull is
  // finished.
  veltra::spawn_detached([&]() -> veltra::Task<void> {
    co_await hydrate_user_state(epoch);
    done = true;
  });
  // Waits until the server has seen the request. Bumping earlier would test a pull that was
  // outdated before it asked.
  ASSERT_TRUE(
      veltra::testing::run_until([] { return !stand_in().requests("chat_api", "/v1/me/state").empty(); }));
  models::bump_session_epoch();  // a sign-in or a sign-out while the GET runs
  ASSERT_TRUE(veltra::testing::run_until([&] { return done; }));
  // The store is compared as a whole, so a write to a key this test does not name would be found
  // too.
  EXPECT_EQ(whole_store(), before);
  // A dropped answer must not count as a pull that was applied.
  EXPECT_FALSE(USER_STATE_HYDRATED.peek());
  // The signal is checked as well, since the comparison of the store cannot see it.
  EXPECT_TRUE(friend_state::REPORTED_USERS.peek().empty());
}

// Covers both parts of the read-state pull: cursors that are behind, ahead, null or malformed,
// then pin and archive flags that are true, false or absent, and last a failed first request.
TEST_F(UserStateMerge, ReadCursorsMoveForwardAndChatViewFlagsApplyWhereSent) {
  const auto put_i64 = [](const std::string& key, std::int64_t value) {
    store::I64Value stored;
    stored.set_value(value);
    app_client_store::set_value(key, stored);
  };
  // Returns nullopt for a missing key, which a plain 0 could not tell from a stored 0.
  const auto get_i64 = [](const std::string& key) {
    auto stored = app_client_store::get_value<store::I64Value>(key);
    return stored ? std::optional(stored->value()) : std::nullopt;
  };
  // The server is behind with 40, so 50 must stay; for last opened it is ahead with 20 against 10.
  put_i64(local_store::last_seen_key("a"), 50);
  put_i64(local_store::last_opened_key("a"), 10);
  // Both are pinned at first. "p" gets archived by the server and must lose its pin, while "q" is
  // not mentioned and must keep it.
  chat_list::PIN_OVERRIDES.set({{"p", true}, {"q", true}});
  chat_list::save_archived_chats({"kept", "gone"});
  // An empty snapshot is enough, since it is the applied pull that starts the read-state requests.
  seed_server(wire::UserStateSnapshot());
  // The null and the entry that is not an object must not keep the valid values of "a" and "b"
  // from being applied.
  stand_in().put_state(std::string("me-read-state/") + kToken,
                       {{"text", R"({"a": {"last_snowflake": 40, "last_opened_at_ms": 20},
                                     "b": {"last_snowflake": 7, "last_opened_at_ms": null},
                                     "c": "not an object"})"}});
  stand_in().put_state(std::string("me-chat-view/") + kToken,
                       {{"text", R"({"kept": {"pinned": false}, "gone": {"archived": false},
                                     "p": {"archived": true, "spammed": true}, "new": {"pinned": true}})"}});
  pull();
  EXPECT_EQ(get_i64(local_store::last_seen_key("a")), 50) << "a cursor never moves back";
  // Each cursor is judged by itself: this one moved on while the last seen of the same chat
  // stayed.
  EXPECT_EQ(get_i64(local_store::last_opened_key("a")), 20);
  EXPECT_EQ(get_i64(local_store::last_seen_key("b")), 7);
  // A null is treated as absent, so no key is written, not even with 0.
  EXPECT_EQ(get_i64(local_store::last_opened_key("b")), std::nullopt);
  // "gone" was removed by a false and "p" added by a true. "kept" stays because its entry has no
  // archived flag.
  EXPECT_EQ(chat_list::reload_archived_chats(), (std::set<std::string>{"kept", "p"}));
  // Archiving unpins.
  EXPECT_EQ(chat_list::PIN_OVERRIDES.peek(),
            (chat_list::PinOverrides{{"kept", false}, {"new", true}, {"p", false}, {"q", true}}));
  // The stored overrides match the signal, including the pin that archiving took away.
  EXPECT_EQ(chat_list::load_pin_overrides(), chat_list::PIN_OVERRIDES.peek());

  // A failed read-state request still lets the chat view through.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"path", "/v1/me/read-state"}, {"status", 500}, {"count", 1}});
  // Seeded for the second pull, in which the cursor request fails once with status 500.
  stand_in().put_state(std::string("me-chat-view/") + kToken, {{"text", R"({"kept": {"archived": false}})"}});
  USER_STATE_HYDRATED.set(false);
  pull();
  // "kept" could leave the set only through the chat-view answer, so that request was still made
  // and applied after the failure.
  EXPECT_EQ(chat_list::reload_archived_chats(), std::set<std::string>{"p"});
}

}  // namespace
}  // namespace tavik::user_state_sync
