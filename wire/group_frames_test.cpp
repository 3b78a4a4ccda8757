// Group, channel and role arms, and GroupConfigSnapshot as the chat API's body.

#include <gtest/gtest.h>

#include "wire/record_codec.h"
#include "wire/testing/decoded.h"
#include "wire/testing/hex.h"
#include "wire/wire_frame_codec.h"

namespace tavik::wire {
namespace {

using testing::decoded;
using testing::hex_bytes;
using testing::to_hex;

// Takes the record's own bytes, with no WireFrame key and length in front.
GroupConfigSnapshot snapshot(std::string_view hex) {
  return testing::decoded_record<GroupConfigSnapshot>(hex);
}

// Presence comes from the field's key being sent, not from its content: 12 00 is a config of
// length 0 and counts as present, while 0A 01 67 sends only field 1.
TEST(GroupFrames, NestedRecordsNotSentAreAbsentNotEmpty) {
  EXPECT_FALSE(decoded("92 01 03 0A 01 67").group_config_change().has_config());
  EXPECT_TRUE(decoded("92 01 02 12 00").group_config_change().has_config());
  EXPECT_FALSE(decoded("C2 01 03 0A 01 67").channel_change().has_channel());
  EXPECT_TRUE(decoded("C2 01 02 1A 00").channel_change().has_channel());
}

TEST(GroupFrames, OptionalSettingsPresentAndEmptyStayPresent) {
  // Three empty strings (fields 2, 3 and 4) and a zero number (field 5). The two settings left out
  // must read as absent, so a change to empty or false stays apart from no change.
  const WireFrame present = decoded("A2 01 08 12 00 1A 00 22 00 28 00");
  const GroupChanged& changed = present.group_changed();
  EXPECT_TRUE(changed.has_actor_id());
  EXPECT_TRUE(changed.has_photo_url());
  EXPECT_TRUE(changed.has_name());
  EXPECT_EQ(changed.name(), "");
  EXPECT_TRUE(changed.has_searchable());
  EXPECT_FALSE(changed.searchable());
  EXPECT_FALSE(changed.has_group_link_enabled());
  EXPECT_FALSE(changed.has_search_backfill_pending());
  // Encoding must write the empty and zero values again; a field without presence would be left
  // out at its default and the body would shrink from 8 bytes.
  EXPECT_EQ(to_hex(encode_wire_frame(present)), "A2 01 08 12 00 1A 00 22 00 28 00");

  const WireFrame absent = decoded("A2 01 03 0A 01 67");
  EXPECT_FALSE(absent.group_changed().has_name());
  EXPECT_FALSE(absent.group_changed().has_actor_id());

  const GroupConfigSnapshot config = snapshot("8A 01 00");
  EXPECT_TRUE(config.has_name());
  EXPECT_FALSE(config.has_bio());
}

// Each map entry is a small record of 6 bytes: 0A 01 6B is the key "k" and 12 01 31 the value "1".
// The second entry has the same key with "2", so one entry holding "2" must remain.
TEST(GroupFrames, RenameMapsKeepTheLaterValueOfARepeatedKey) {
  for (const char* key : {"52", "5A", "6A"}) {
    SCOPED_TRACE(key);
    const std::string entries = std::string(key) + " 06 0A 01 6B 12 01 31 " + key + " 06 0A 01 6B 12 01 32";
    const GroupConfigSnapshot config = snapshot(entries);
    const auto& renames = std::string(key) == "52"   ? config.channel_renames()
                          : std::string(key) == "5A" ? config.category_renames()
                                                     : config.role_renames();
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_EQ(renames.at("k"), "2");
  }
}

TEST(GroupFrames, UnassignedNumbersAreSkipped) {
  // #2 "a", #3 5, url_slug "s", #12 "a", #16 5
  const GroupConfigSnapshot config = snapshot("12 01 61 18 05 22 01 73 62 01 61 80 01 05");
  EXPECT_EQ(config.url_slug(), "s");
  // Only field 4 comes back, which shows that the unknown fields were dropped and not carried
  // along.
  EXPECT_EQ(to_hex(encode_record(config)), "22 01 73");

  // roles [ RoleMeta { name "r", #2 1, position 3 } ]
  const GroupConfigSnapshot with_role = snapshot("0A 07 0A 01 72 10 01 20 03");
  ASSERT_EQ(with_role.roles_size(), 1);
  EXPECT_EQ(with_role.roles(0).name(), "r");
  EXPECT_EQ(with_role.roles(0).position(), 3);
  EXPECT_FALSE(with_role.roles(0).hoist());
}

// The same two bytes, 20 07, are field 4 with the value 7 in both frames, but fill
// channel_revision in the first record and message_id in the second. Checking that the other field
// stays 0 catches a mix-up of the two.
TEST(GroupFrames, FieldFourMeansOneThingPerRecord) {
  const WireFrame changed = decoded("F2 02 02 20 07");
  EXPECT_EQ(changed.group_channel_preview_changed().channel_revision(), 7);
  EXPECT_EQ(changed.group_channel_preview_changed().message_id(), 0);

  const WireFrame sync = decoded("FA 02 04 0A 02 20 07");
  ASSERT_EQ(sync.group_preview_snapshot_sync().snapshots_size(), 1);
  EXPECT_EQ(sync.group_preview_snapshot_sync().snapshots(0).message_id(), 7);
  EXPECT_EQ(sync.group_preview_snapshot_sync().snapshots(0).channel_revision(), 0);
}

TEST(GroupFrames, NegativeNumbersRoundTrip) {
  GroupConfigSnapshot config;
  config.add_roles()->set_position(-1);
  // A negative number is written as a 64-bit varint, nine FF bytes and 01, even for a small value.
  // With the key 20 the role takes 11 bytes, hence the length 0B.
  EXPECT_EQ(to_hex(encode_record(config)), "0A 0B 20 FF FF FF FF FF FF FF FF FF 01");
  EXPECT_EQ(snapshot("0A 0B 20 FF FF FF FF FF FF FF FF FF 01").roles(0).position(), -1);

  WireFrame frame;
  frame.mutable_group_preview_authorization_changed()->set_authorization_epoch(-5);
  EXPECT_EQ(
      decoded(to_hex(encode_wire_frame(frame))).group_preview_authorization_changed().authorization_epoch(),
      -5);
}

TEST(GroupFrames, AFailureNamesEveryRecordOnTheWayDown) {
  // GroupConfigChange { config { roles [ { name "\xff" } ] } }
  auto frame = decode_wire_frame(hex_bytes("92 01 07 12 05 0A 03 0A 01 FF"));
  ASSERT_FALSE(frame);
  EXPECT_EQ(frame.error().text(),
            "RoleMeta.name in GroupConfigSnapshot.roles in GroupConfigChange.config in WireFrame.frame: "
            "text is not valid UTF-8");
}

}  // namespace
}  // namespace tavik::wire
