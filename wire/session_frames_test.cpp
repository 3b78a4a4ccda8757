// Subscription and session arms: Typing, Ready and the event-stream records.

#include <gtest/gtest.h>

#include "wire/testing/decoded.h"
#include "wire/testing/hex.h"
#include "wire/wire_frame_codec.h"

namespace tavik::wire {
namespace {

using testing::decoded;
using testing::hex_bytes;
using testing::to_hex;

// Arm 41 has the key CA 02 (41 * 8 + 2 = 330); inside it 0A is channel_id, 10 is is_typing and 1A
// is from. A false is_typing has no presence of its own, so the first encoding ends without 10 00.
TEST(SessionFrames, TypingWritesIsTypingOnlyWhenTrueAndFromOnlyWhenSet) {
  WireFrame frame;
  frame.mutable_typing()->set_channel_id("c");
  EXPECT_EQ(to_hex(encode_wire_frame(frame)), "CA 02 03 0A 01 63");
  frame.mutable_typing()->set_is_typing(true);
  EXPECT_EQ(to_hex(encode_wire_frame(frame)), "CA 02 05 0A 01 63 10 01");

  const WireFrame absent = decoded("CA 02 03 0A 01 63");
  EXPECT_FALSE(absent.typing().has_from());
  // 1A 00 is from with length zero. This field has presence, so an empty text must be kept apart
  // from a missing one and written back as the same two bytes.
  const WireFrame empty = decoded("CA 02 05 0A 01 63 1A 00");
  ASSERT_TRUE(empty.typing().has_from());
  EXPECT_EQ(empty.typing().from(), "");
  EXPECT_EQ(to_hex(encode_wire_frame(empty)), "CA 02 05 0A 01 63 1A 00");
}

TEST(SessionFrames, ReadyGroupSkipsTheUnassignedNumbers) {
  // Ready { groups: [ ReadyGroup { group_id "g", #7 varint 5, #10 "x", name "n" } ] }
  const WireFrame frame = decoded("BA 02 0D 12 0B 0A 01 67 38 05 52 01 78 12 01 6E");
  ASSERT_EQ(frame.ready().groups_size(), 1);
  const ReadyGroup& group = frame.ready().groups(0);
  EXPECT_EQ(group.group_id(), "g");
  EXPECT_EQ(group.name(), "n");
  // The unknown fields 38 05 and 52 01 78 take five bytes, so the group shrinks from 11 to 6 and
  // the arm from 13 to 8. They stand before name in the input, which shows that decoding goes on
  // past them.
  EXPECT_EQ(to_hex(encode_wire_frame(frame)), "BA 02 08 12 06 0A 01 67 12 01 6E");
}

TEST(SessionFrames, ReadyWithoutNestedRecordsHasThemAbsent) {
  const WireFrame bare = decoded("BA 02 02 20 07");
  EXPECT_EQ(bare.ready().server_ts(), 7);
  EXPECT_FALSE(bare.ready().has_self_notes());
  EXPECT_FALSE(bare.ready().has_moderation());

  // 1A 00 and 2A 00 are self_notes and moderation without content; the key alone makes each
  // present.
  const WireFrame empty_records = decoded("BA 02 04 1A 00 2A 00");
  EXPECT_TRUE(empty_records.ready().has_self_notes());
  EXPECT_TRUE(empty_records.ready().has_moderation());
  EXPECT_EQ(to_hex(encode_wire_frame(empty_records)), "BA 02 04 1A 00 2A 00");
}

TEST(SessionFrames, ASecondReadyAppendsItsListsAndMergesItsRecords) {
  // Ready { dm_channels [{channel_id "a"}], self_notes {channel_id "s"}, moderation {verdict 1} }
  // then Ready { dm_channels [{channel_id "b"}], self_notes {last_message_id 9}, moderation {app "chat"} }
  const WireFrame frame = decoded(
      "BA 02 0E 0A 03 0A 01 61 1A 03 0A 01 73 2A 02 18 01"
      "BA 02 11 0A 03 0A 01 62 1A 02 10 09 2A 06 12 04 63 68 61 74");
  const Ready& ready = frame.ready();
  ASSERT_EQ(ready.dm_channels_size(), 2);
  EXPECT_EQ(ready.dm_channels(0).channel_id(), "a");
  EXPECT_EQ(ready.dm_channels(1).channel_id(), "b");
  // The second self_notes has no channel_id, so the first one's stays; replacing the record
  // instead of merging would leave it empty.
  EXPECT_EQ(ready.self_notes().channel_id(), "s");
  EXPECT_EQ(ready.self_notes().last_message_id(), 9);
  EXPECT_EQ(ready.moderation().verdict(), 1);
  EXPECT_EQ(ready.moderation().app(), "chat");
}

TEST(SessionFrames, SubscribeEventsKeepsTheLastValueOfARepeatedKey) {
  // cursors { "t": 1 }, { "t": 2 }, { "u": 3 }
  const WireFrame frame = decoded("32 15 0A 05 0A 01 74 10 01 0A 05 0A 01 74 10 02 0A 05 0A 01 75 10 03");
  const auto& cursors = frame.subscribe_events().cursors();
  // Three entries of seven bytes arrive (0x15 = 21), but two share the key "t", where 2 overwrites
  // 1.
  ASSERT_EQ(cursors.size(), 2u);
  EXPECT_EQ(cursors.at("t"), 2);
  EXPECT_EQ(cursors.at("u"), 3);
}

TEST(SessionFrames, EventFramePayloadIsBytesButPayloadJsonIsText) {
  const WireFrame frame = decoded("92 02 04 4A 02 FF FE");
  EXPECT_EQ(frame.event_frame().payload(), "\xff\xfe");
  // The same two bytes pass under key 4A (payload) and fail under 32 (payload_json), as FF never
  // occurs in UTF-8.
  auto refused = decode_wire_frame(hex_bytes("92 02 04 32 02 FF FE"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "EventFrame.payload_json in WireFrame.frame: text is not valid UTF-8");
}

}  // namespace
}  // namespace tavik::wire
