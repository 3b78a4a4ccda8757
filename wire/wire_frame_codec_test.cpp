/*
 * Checks the WireFrame codec in two ways. Fixed byte strings pin down what is accepted, the exact
 * error text and the exact output, while frames generated for arms 1 to 50 cover the schema
 * without naming its fields. For the generated ones, set_arm selects an arm by number through
 * reflection, the sample_records helpers fill or alter it, and the result is encoded, decoded and
 * compared with MessageDifferencer. The loops count on each number from 1 to 50 being a message
 * field of the frame's oneof.
 */
#include "wire/wire_frame_codec.h"

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <string>

#include "wire/testing/hex.h"
#include "wire/testing/sample_records.h"

namespace tavik::wire {
namespace {

using google::protobuf::util::MessageDifferencer;
using testing::hex_bytes;
using testing::to_hex;

// The lookup gives null for a number the schema lacks and is dereferenced unchecked, so tag must
// be a field of WireFrame.
const google::protobuf::FieldDescriptor& arm_field(int tag) {
  return *WireFrame::descriptor()->FindFieldByNumber(tag);
}

// Selecting an arm clears a different one that was set; for the arm already held it returns the
// existing record with its contents. The reference lives only as long as frame and its arm.
google::protobuf::Message& set_arm(WireFrame& frame, int tag) {
  return *frame.GetReflection()->MutableMessage(&frame, &arm_field(tag));
}

// Decoding the encoding gives the frame back, and so does a second round.
// Maps are unordered, so their entries may be written in another order.
void expect_round_trip(const WireFrame& frame) {
  const std::string bytes = encode_wire_frame(frame);
  // Protobuf computes this size on its own, so it checks the encoder independently of the decoder.
  // A failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_EQ(bytes.size(), frame.ByteSizeLong());
  auto decoded = decode_wire_frame(bytes);
  ASSERT_TRUE(decoded) << decoded.error().text();
  EXPECT_TRUE(MessageDifferencer::Equals(*decoded, frame)) << to_hex(bytes);
  const std::string again = encode_wire_frame(*decoded);
  EXPECT_EQ(again.size(), bytes.size());
  auto decoded_again = decode_wire_frame(again);
  ASSERT_TRUE(decoded_again) << decoded_again.error().text();
  EXPECT_TRUE(MessageDifferencer::Equals(*decoded_again, frame));
}

struct DecodeCase {
  const char* name;
  // A std::string and not a C string, since inputs such as 0A 00 contain zero bytes.
  std::string input;
  int arm;            // the arm held after decoding (0: none); ignored on failure
  const char* error;  // null: decodes
};

TEST(WireFrameCodec, DecodesOrRefusesTheProtocolsByteStrings) {
  // A key is the field number times 8 plus the wire type, in groups of seven bits, lowest first.
  // 98 03 is 24 + 3 * 128 = 408 = 51 * 8 + 0, a number in field 51; 9E 03 is 414, the same field
  // with type 6. 8A 80 80 80 10 is 2^32 + 10: cut to 32 bits it would pass for 0A, the key of arm
  // 1.
  const DecodeCase cases[] = {
      {"no bytes: no arm", "", 0, nullptr},
      {"empty arm 1", hex_bytes("0A 00"), 1, nullptr},
      {"empty arm 2", hex_bytes("12 00"), 2, nullptr},
      {"empty arm 8", hex_bytes("42 00"), 8, nullptr},
      {"user state changed", hex_bytes("DA 01 00"), 27, nullptr},
      {"only field 51, a number", hex_bytes("98 03 00"), 0, nullptr},
      {"field 51 of any bytes is skipped unread", hex_bytes("9A 03 02 FF FF"), 0, nullptr},
      {"unknown fields around an arm", hex_bytes("98 03 00 0A 00 A5 03 01 02 03 04"), 1, nullptr},
      {"arm 9 then arm 12: the last wins", hex_bytes("4A 03 0A 01 61 62 02 0A 00"), 12, nullptr},
      {"field number 0", hex_bytes("02 00"), 0, "WireFrame: field number 0 at byte 0"},
      {"wire type 7", hex_bytes("0F"), 0, "WireFrame.frame: invalid wire type 7"},
      {"wire type 6 past the arms", hex_bytes("9E 03"), 0, "WireFrame.#51: invalid wire type 6"},
      {"arm sent as a number", hex_bytes("08 00"), 0,
       "WireFrame.frame: sent with wire type 0, the field takes wire type 2"},
      {"arm sent as a group", hex_bytes("4B 4C"), 0,
       "WireFrame.frame: sent with wire type 3, the field takes wire type 2"},
      {"key above 32 bits", hex_bytes("8A 80 80 80 10 00"), 0,
       "WireFrame: field key above 32 bits at byte 0"},
      {"truncated key", hex_bytes("DA"), 0, "WireFrame: malformed field key at byte 0"},
      {"arm length past the end", hex_bytes("4A 05 0A"), 0,
       "WireFrame.frame: length runs past the end of the record"},
      {"number of 11 bytes inside an arm", hex_bytes("4A 0C 10 FF FF FF FF FF FF FF FF FF 80 01"), 0,
       "Message.message_id in WireFrame.frame: malformed or truncated number"},
      {"field inside an arm with another wire type", hex_bytes("4A 05 0D 01 02 03 04"), 0,
       "Message.channel_id in WireFrame.frame: sent with wire type 5, the field takes wire type 2"},
      {"invalid UTF-8 inside an ignored arm", hex_bytes("C2 02 03 1A 01 FF"), 0,
       "MediaSwap.new_body in WireFrame.frame: text is not valid UTF-8"},
      {"invalid UTF-8 after a good arm", hex_bytes("0A 00 4A 03 2A 01 C3"), 0,
       "Message.body in WireFrame.frame: text is not valid UTF-8"},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = decode_wire_frame(c.input);
    if (c.error) {
      ASSERT_FALSE(decoded);
      EXPECT_EQ(decoded.error().text(), c.error);
      continue;
    }
    ASSERT_TRUE(decoded) << decoded.error().text();
    // The generated case values equal the field numbers, with 0 for an unset oneof, so arm can be
    // compared directly.
    EXPECT_EQ(static_cast<int>(decoded->frame_case()), c.arm);
  }
}

TEST(WireFrameCodec, TheErrorPathEndsWithTheFramesOneof) {
  // Typing { channel_id: "\xff" }
  auto decoded = decode_wire_frame(hex_bytes("CA 02 03 0A 01 FF"));
  ASSERT_FALSE(decoded);
  // The path runs from the innermost field outwards, and the last step names the oneof, frame,
  // rather than the arm, typing.
  EXPECT_EQ(decoded.error().path, (std::vector<FieldStep>{{"Typing", "channel_id"}, {"WireFrame", "frame"}}));
  EXPECT_EQ(decoded.error().reason, "text is not valid UTF-8");
}

TEST(WireFrameCodec, EmptyArmsEncodeAsKeyAndZeroLength) {
  // Numbers up to 15 fit a one-byte key (8 * 8 + 2 = 0x42); 27 needs two, as 27 * 8 + 2 = 218 is
  // above 127.
  const std::pair<int, const char*> cases[] = {{1, "0A 00"}, {2, "12 00"}, {8, "42 00"}, {27, "DA 01 00"}};
  for (const auto& [tag, bytes] : cases) {
    WireFrame frame;
    set_arm(frame, tag);
    EXPECT_EQ(to_hex(encode_wire_frame(frame)), bytes);
  }
  EXPECT_EQ(encode_wire_frame(WireFrame{}), "");
  WireFrame typing;
  typing.mutable_typing();
  EXPECT_EQ(to_hex(encode_wire_frame(typing)), "CA 02 00");
}

TEST(WireFrameCodec, TwoOfTheSameArmMergeAndALaterArmReplaces) {
  // Message { channel_id: "c" } then Message { body: "b" }.
  auto merged = decode_wire_frame(hex_bytes("4A 03 0A 01 63 4A 03 2A 01 62"));
  ASSERT_TRUE(merged);
  ASSERT_TRUE(merged->has_message());
  EXPECT_EQ(merged->message().channel_id(), "c");
  EXPECT_EQ(merged->message().body(), "b");

  // Every arm in turn: only the last survives, and whole.
  std::string all;
  WireFrame last;
  for (int tag = 1; tag <= 50; ++tag) {
    WireFrame frame;
    testing::fill_every_field(set_arm(frame, tag), tag);
    // Encoded frames can simply be joined, as a record has no end mark: the decoder sees one frame
    // with 50 arms in a row and must clear each when the next begins.
    all += encode_wire_frame(frame);
    last = frame;
  }
  auto decoded = decode_wire_frame(all);
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(MessageDifferencer::Equals(*decoded, last));
}

// Every arm with every field set, twice over with other values (negative
// numbers, all bits set): decoding the encoding gives the frame back, and
// encoding that gives as many bytes.
TEST(WireFrameCodec, EveryArmRoundTripsWithEveryField) {
  for (int tag = 1; tag <= 50; ++tag) {
    // The seed's parity flips the sign of 64-bit samples: field 3 gets 2^40 - 3 with seed 0 and
    // -2^40 - 4 with seed 1. It also picks the member of a nested oneof.
    for (int seed : {0, 1}) {
      SCOPED_TRACE(arm_field(tag).name() + " seed " + std::to_string(seed));
      WireFrame frame;
      testing::fill_every_field(set_arm(frame, tag), seed);
      expect_round_trip(frame);
    }
  }
}

// Fields the schema does not know, at every depth, are dropped: re-encoding
// the decoded frame keeps exactly the known fields.
TEST(WireFrameCodec, UnknownFieldsAreDroppedAndKnownOnesKept) {
  for (int tag = 1; tag <= 50; ++tag) {
    SCOPED_TRACE(arm_field(tag).name());
    WireFrame known;
    testing::fill_every_field(set_arm(known, tag), tag);
    WireFrame with_unknown = known;
    testing::add_unknown_fields(with_unknown);
    const std::string noisy = with_unknown.SerializeAsString();
    // Shows that the unknown fields did reach the bytes; otherwise there would be nothing to drop
    // and the test would prove nothing.
    ASSERT_GT(noisy.size(), known.ByteSizeLong());

    auto decoded = decode_wire_frame(noisy);
    ASSERT_TRUE(decoded) << decoded.error().text();
    // Equals compares unknown fields too, so one kept at some depth would make the frames differ.
    EXPECT_TRUE(MessageDifferencer::Equals(*decoded, known));
    EXPECT_EQ(encode_wire_frame(*decoded).size(), known.ByteSizeLong());
  }
}

// An optional field set to its default is written and stays set; one never
// set stays absent.
TEST(WireFrameCodec, PresenceOfOptionalFieldsSurvivesARoundTrip) {
  int optionals_seen = 0;
  for (int tag = 1; tag <= 50; ++tag) {
    SCOPED_TRACE(arm_field(tag).name());
    WireFrame absent;
    auto& record = set_arm(absent, tag);
    const auto& type = *record.GetDescriptor();
    int optionals = 0;
    for (int i = 0; i < type.field_count(); ++i) optionals += type.field(i)->has_optional_keyword();
    optionals_seen += optionals;

    WireFrame present = absent;
    // set_arm returns the arm already copied from absent. That record is empty, and the helper
    // enters only nested records that are present, so just the arm's own fields are set.
    testing::set_absent_optionals_to_defaults(set_arm(present, tag));
    if (optionals > 0) EXPECT_FALSE(MessageDifferencer::Equals(absent, present));  // presence is compared
    expect_round_trip(absent);
    expect_round_trip(present);
  }
  // Guards against a schema or helper change that leaves the loop with hardly an optional field to
  // test.
  EXPECT_GT(optionals_seen, 10);
}

TEST(WireFrameCodec, EncodingTakesABufferOfExactlyItsLength) {
  WireFrame frame;
  testing::fill_every_field(*frame.mutable_ready());
  const std::string bytes = encode_wire_frame(frame);
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(bytes.capacity(), bytes.size());

  // Around the string's inline buffer, where growth rules would round up.
  for (std::size_t length = 1; length < 40; ++length) {
    WireFrame small;
    small.mutable_subscribe()->set_channel_id(std::string(length, 'c'));
    const std::string small_bytes = encode_wire_frame(small);
    // The four extra bytes are the arm's key and length and the text's key and length, one byte
    // each while the lengths stay below 128.
    ASSERT_EQ(small_bytes.size(), length + 4);
    // Up to 15 bytes libstdc++ keeps the text inside the string object, where capacity is 15
    // whatever the size. So length 11 (15 bytes) is passed over and length 12 (16 bytes) is the
    // first one checked.
    if (small_bytes.size() > 15) EXPECT_EQ(small_bytes.capacity(), small_bytes.size());
  }
}

TEST(WireFrameCodec, ProtobufsOwnComplaintsStayOffStandardError) {
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(decode_wire_frame(hex_bytes("CA 02 03 0A 01 FF")));  // protobuf logs invalid UTF-8
  WireFrame bad_text;
  bad_text.mutable_typing()->set_channel_id("\xff");
  EXPECT_EQ(to_hex(encode_wire_frame(bad_text)), "CA 02 03 0A 01 FF");  // sent as given
  // Fetching the text also ends the capture, so the checks above use EXPECT, which does not return
  // early. The leading :: is needed because plain testing means tavik::wire::testing here.
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("libprotobuf"), std::string::npos);
}

}  // namespace
}  // namespace tavik::wire
