/*
 * Checks the encoder against byte strings assembled by hand, without a protobuf parser or the
 * encoder's own helpers, so a mistake in those cannot cancel itself out. A test fills the local
 * sources, calls encode_local_user_state and compares the whole result, which makes a moved field,
 * an extra default or a missing one fail. One test seeds many sources at once; the other covers a
 * stored lobby whose coordinates are zero.
 */
#include "src/ui/state/user_state_sync/records/user_state_snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/birthday/birthday.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/contact_card/friend_state/critical_allowed_peers.h"
#include "src/ui/contact_card/friend_state/incoming_requests.h"
#include "src/ui/contact_card/friend_state/reported_users.h"
#include "src/ui/contacts/contact_sources/contact_sources.h"
#include "src/ui/contacts/lobby_location/lobby_location.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/home_notifications/home_feed.h"
#include "src/ui/state/home_scroll/home_scroll_return.h"
#include "src/ui/state/user_content/my_reactions.h"

namespace tavik::user_state_sync {
namespace {

// The wire format, written out here by hand: a tag's bytes, then a length
// and the bytes of a length-delimited value.
std::string bytes(std::initializer_list<unsigned char> values) { return {values.begin(), values.end()}; }
// The length is a single byte, so a value has to stay under 128 bytes; a longer one would need a
// varint. The tag may have several bytes, as fields from 16 up do.
std::string delimited(std::string tag, std::string_view value) {
  return tag + static_cast<char>(value.size()) + std::string(value);
}

// The 26 switches in key order, each entry {1: key, 2: on}.
std::string gates(const std::vector<std::string_view>& on) {
  // Sorted by hand and kept apart from the gate list of pin_gate, so a gate added or renamed there
  // must be put here too, in its alphabetical place.
  static constexpr std::string_view kSorted[] = {
      "accept_friend",      "app_lock",          "attach_photo",  "block_user",     "change_relationship",
      "change_role",        "delete_channel",    "delete_friend", "delete_message", "edit_channel",
      "edit_profile",       "join_call",         "login_pin",     "send_audio",     "send_brainrot",
      "send_contact",       "send_file",         "send_gif",      "send_location",  "send_message_1on1",
      "send_message_group", "send_message_self", "send_voice",    "share_screen",   "start_call",
      "transfer_ownership"};
  std::string out;
  for (std::string_view key : kSorted) {
    const bool value = std::ranges::find(on, key) != on.end();
    // 0x5a is field 11, length-delimited: 11 << 3 | 2 = 90. With app_lock on, the entry is 0x5a,
    // the length 12, then 0x0a, 8 and the key's eight bytes, then 0x10 0x01.
    out += delimited("\x5a", delimited("\x0a", key) + bytes({0x10, static_cast<unsigned char>(value)}));
  }
  return out;
}

// Fields 22 and 23, both false, which the encoder writes even for a fresh account. The bytes come
// from a list because a plain string literal with a zero in it would be cut off there when turned
// into a std::string.
const std::string kDiscoverabilityOff = bytes({0xb0, 0x01, 0x00, 0xb8, 0x01, 0x00});

// The sources are shared by the whole process, so a value set in one test would show up in the
// bytes of the next. The reset runs on both sides, which also protects tests outside this fixture.
class UserStateSnapshot : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

// Sources left unseeded, such as those of fields 5, 7 and 8, must add nothing, so the expected
// string simply passes over their numbers.
TEST_F(UserStateSnapshot, SeededStateEncodesToTheseBytes) {
  wire::UserGroupRecord group;  // locked, with a slug and an appeal: none of it is sent
  group.set_id("g1");
  group.set_name("Gee");
  group.set_created_at(5);
  group.set_locked(true);
  group.set_url_slug("gee-slug");
  group.set_lock_appeal_status("pending");
  group.set_lock_decided_at_ms(9);
  group.set_searchable(true);
  group.set_searchability_revision(2);
  groups_api::USER_GROUPS.set({group});

  store::HomeEventRecord event;
  event.set_id(1);
  event.set_text("hi");
  event.set_source_chat_id("c");
  event.set_source_message_id(4'294'967'296);  // beyond 32 bits: left out
  home_notifications::HOME_FEED_EVENTS.set({event});

  user_content::MY_REACTIONS.set({{.chat_id = "c1", .msg_id = 7, .emoji = "x"}});
  contacts::save_contact_sources({{"a", "b"}});
  friend_state::HANDLED_FRIEND_REQUESTS.set({"n"});
  friend_state::REPORTED_USERS.set({"r"});
  friend_state::CRITICAL_ALLOWED_PEERS.set({"p"});
  pin_gate::save_ocd_pin_hash("ab");
  // Only these two gates are switched on; the other 24 must still appear, with the value 0.
  pin_gate::OCD_GATE_SIGNALS.app_lock.set(true);
  pin_gate::OCD_GATE_SIGNALS.send_gif.set(true);
  // 12.5 is exact in binary: its bits are 0x4029000000000000, so the wire holds six zero bytes and
  // then 0x29 0x40.
  home_scroll::save_home_scroll_return(12.5);
  birthday::PROFILE_BIRTHDAY.set("2000-01-02");
  birthday::set_birthday_flag();
  // The count goes straight into the store, under the key the lootbox code reads. Being sent as 0
  // means no bytes at all, as put_int drops a zero: the expected string goes from field 25 to 29
  // without a 28.
  store::I64Value count;
  count.set_value(4'294'967'296);  // beyond 32 bits: sent as 0
  app_client_store::set_value(lootbox::kLootboxCountKey, count);
  store::I64Value hour;
  hour.set_value(100);
  app_client_store::set_value(lootbox::kLootboxLastUtcHourKey, hour);

  // The parts stand in ascending field order, the same order in which the encoder makes its calls.
  const std::string expected =
      // 1: {1 "g1", 2 "Gee", 5: 5, 11: true, 13: 2}
      delimited("\x0a", delimited("\x0a", "g1") + delimited("\x12", "Gee") +
                            bytes({0x28, 0x05, 0x58, 0x01, 0x68, 0x02})) +
      // 2: {1: 1, 2 "hi", 6 "c"}
      delimited("\x12", bytes({0x08, 0x01}) + delimited("\x12", "hi") + delimited("\x32", "c")) +
      // 3: {1 "c1", 2: 7, 3 "x"}
      delimited("\x1a", delimited("\x0a", "c1") + bytes({0x10, 0x07}) + delimited("\x1a", "x")) +
      // 4: {"a": "b"}
      delimited("\x22", delimited("\x0a", "a") + delimited("\x12", "b")) + delimited("\x32", "n") +  // 6
      delimited("\x4a", "r") +                                                                       // 9
      delimited("\x52", "ab") +                                                                      // 10
      gates({"app_lock", "send_gif"}) +
      // 20: 12.5 as a little-endian double
      bytes({0xa1, 0x01, 0, 0, 0, 0, 0, 0, 0x29, 0x40}) + kDiscoverabilityOff +
      delimited(bytes({0xc2, 0x01}), "2000-01-02") +  // 24
      bytes({0xc8, 0x01, 0x01}) +                     // 25
      bytes({0xe8, 0x01, 0x64}) +                     // 29: 100
      delimited(bytes({0xf2, 0x01}), "p");            // 30
  EXPECT_EQ(encode_local_user_state(), expected);
}

// Guards the use of put_present_double for the coordinates: a writer that dropped zeros would lose
// both fields, and a reader could not tell this lobby from one without a position.
TEST_F(UserStateSnapshot, AStoredLobbyAtZeroZeroSendsItsCoordinates) {
  // Latitude and longitude are left unset and so read as 0.0. The place is unset as well, and as
  // an empty text it leaves field 17 out.
  store::LobbyLocation lobby;
  lobby.set_label("L");
  lobby.set_set_at_ms(5);
  lobby.set_method("ip");
  lobby_location::save_lobby_location(lobby);
  // The gates come first as field 11, and the lobby's fields fall between them and the discovery
  // switches at 22 and 23.
  const std::string expected = gates({}) +
                               bytes({0x61, 0, 0, 0, 0, 0, 0, 0, 0,     // 12: 0.0
                                      0x69, 0, 0, 0, 0, 0, 0, 0, 0}) +  // 13: 0.0
                               delimited("\x72", "L") +                 // 14
                               bytes({0x78, 0x05}) +                    // 15
                               delimited(bytes({0x82, 0x01}), "ip") +   // 16
                               kDiscoverabilityOff;
  EXPECT_EQ(encode_local_user_state(), expected);
}

}  // namespace
}  // namespace tavik::user_state_sync
