/*
 * Decodes hand-written protobuf bytes through the account state codec and checks field presence,
 * map handling, error paths and, in places, the bytes written back.
 */
#include "wire/account_state_codec.h"

#include <gtest/gtest.h>

#include "wire/testing/hex.h"

namespace tavik::wire {
namespace {

using testing::hex_bytes;
using testing::to_hex;

// A failed decode is reported with its error text and yields an empty snapshot, so the calling
// test runs on. The text is only evaluated on failure, when record does hold an error.
UserStateSnapshot snapshot(std::string_view hex) {
  auto record = decode_user_state_snapshot(hex_bytes(hex));
  EXPECT_TRUE(record) << record.error().text();
  return record ? *record : UserStateSnapshot{};
}

TEST(AccountStateCodec, LocationAndScrollAtZeroDifferFromAbsent) {
  const UserStateSnapshot absent = snapshot("");
  EXPECT_FALSE(absent.has_lobby_lat());
  EXPECT_FALSE(absent.has_lobby_lng());
  EXPECT_FALSE(absent.has_home_scroll_return());

  // Three fixed 64-bit fields, each a key and eight zero bytes: 61 is field 12, 69 is field 13,
  // and A1 01 is field 20 (161 = 20 * 8 + 1).
  const std::string zeros =
      "61 00 00 00 00 00 00 00 00 69 00 00 00 00 00 00 00 00 A1 01 00 00 00 00 00 00 00 00";
  const UserStateSnapshot present = snapshot(zeros);
  EXPECT_TRUE(present.has_lobby_lat());
  EXPECT_TRUE(present.has_lobby_lng());
  EXPECT_TRUE(present.has_home_scroll_return());
  EXPECT_EQ(to_hex(encode_user_state_snapshot(present)), zeros);
}

TEST(AccountStateCodec, AnEmptyBodyIsAnEmptySnapshot) {
  const UserStateSnapshot empty = snapshot("");
  EXPECT_EQ(empty.user_groups_size(), 0);
  EXPECT_EQ(empty.home_events_size(), 0);
  EXPECT_TRUE(empty.ocd_gates().empty());
  EXPECT_TRUE(empty.profile_sources().empty());
  EXPECT_EQ(empty.ocd_pin_hash(), "");
  EXPECT_FALSE(empty.nearby_visible());
  EXPECT_FALSE(empty.tz_detected());
  EXPECT_EQ(encode_user_state_snapshot(empty), "");
}

TEST(AccountStateCodec, ARepeatedGateKeepsItsLastValue) {
  // ocd_gates { "a": true }, { "a": false }
  const UserStateSnapshot state = snapshot("5A 05 0A 01 61 10 01 5A 03 0A 01 61");
  // The second entry carries only its key; a missing map value reads as false, and that replaces
  // the earlier true.
  ASSERT_EQ(state.ocd_gates().size(), 1u);
  EXPECT_FALSE(state.ocd_gates().at("a"));
}

TEST(AccountStateCodec, AFailureNamesTheSnapshotAndTheField) {
  // FF can never occur in UTF-8. The path runs innermost first, so back() is the snapshot's own
  // step.
  auto state = decode_user_state_snapshot(hex_bytes("5A 03 0A 01 FF"));
  ASSERT_FALSE(state);
  EXPECT_EQ(state.error().path.back(), (FieldStep{"UserStateSnapshot", "ocd_gates"}));
  EXPECT_EQ(state.error().reason, "text is not valid UTF-8");

  // 38 is the key of field 7 as a varint; 80 says another byte follows, but the group's two bytes
  // end there.
  auto group = decode_user_state_snapshot(hex_bytes("0A 02 38 80"));
  ASSERT_FALSE(group);
  EXPECT_EQ(group.error().text(),
            "UserGroupRecord.locked in UserStateSnapshot.user_groups: malformed or truncated number");
}

TEST(AccountStateCodec, HomeEventSourceIdIsOptional) {
  // The first event holds field 7 with value 5, the second only field 1.
  const UserStateSnapshot state = snapshot("12 02 38 05 12 02 08 01");
  ASSERT_EQ(state.home_events_size(), 2);
  EXPECT_TRUE(state.home_events(0).has_source_message_id());
  EXPECT_EQ(state.home_events(0).source_message_id(), 5u);
  EXPECT_FALSE(state.home_events(1).has_source_message_id());
}

TEST(AccountStateCodec, InventoryMapsCardsToCopies) {
  // Each map entry is a small record: 08 07 is the key 7, 10 02 the value 2. Outer key 0A fills
  // counts, 12 golden_counts.
  auto inventory = decode_brainrot_inventory(hex_bytes("0A 04 08 07 10 02 12 04 08 07 10 01"));
  ASSERT_TRUE(inventory) << inventory.error().text();
  EXPECT_EQ(inventory->counts().at(7), 2);
  EXPECT_EQ(inventory->golden_counts().at(7), 1);
  EXPECT_FALSE(decode_brainrot_inventory(hex_bytes("0A 02 08 80")));
}

}  // namespace
}  // namespace tavik::wire
