// Message arms: presence of the optional fields, negative ids, and the arms
// the client drops, which must still decode whole.

#include <gtest/gtest.h>

#include "wire/testing/decoded.h"
#include "wire/testing/hex.h"
#include "wire/wire_frame_codec.h"

namespace tavik::wire {
namespace {

using testing::decoded;
using testing::hex_bytes;
using testing::to_hex;

// Field 8 carries the nonce: 42 00 sends it with length 0, so it is present and empty. Both forms
// must also encode back to the bytes they came from.
TEST(MessageFrames, AnEmptyClientNonceStaysApartFromNone) {
  const WireFrame without = decoded("4A 03 2A 01 62");
  EXPECT_FALSE(without.message().has_client_nonce());
  const WireFrame empty = decoded("4A 05 2A 01 62 42 00");
  ASSERT_TRUE(empty.message().has_client_nonce());
  EXPECT_EQ(empty.message().client_nonce(), "");
  EXPECT_EQ(to_hex(encode_wire_frame(without)), "4A 03 2A 01 62");
  EXPECT_EQ(to_hex(encode_wire_frame(empty)), "4A 05 2A 01 62 42 00");
}

TEST(MessageFrames, OptionalTimesPresentAtZeroDifferFromAbsent) {
  // Fields 4 and 8 are sent as numbers with the value 0. Testing the value alone could not tell
  // this from the empty verdict further down.
  const WireFrame verdict_at_zero = decoded("DA 02 04 20 00 40 00");
  EXPECT_TRUE(verdict_at_zero.moderation_verdict().has_expires_at_ms());
  EXPECT_TRUE(verdict_at_zero.moderation_verdict().has_decided_at_ms());
  EXPECT_EQ(to_hex(encode_wire_frame(verdict_at_zero)), "DA 02 04 20 00 40 00");
  const WireFrame verdict_without = decoded("DA 02 00");
  EXPECT_FALSE(verdict_without.moderation_verdict().has_expires_at_ms());
  EXPECT_FALSE(verdict_without.moderation_verdict().has_decided_at_ms());

  EXPECT_TRUE(decoded("E2 02 02 30 00").message_censor_changed().has_decided_at_ms());
  EXPECT_FALSE(decoded("E2 02 00").message_censor_changed().has_decided_at_ms());
}

TEST(MessageFrames, ANegativeCardIdTakesTenBytes) {
  WireFrame frame;
  frame.mutable_brainrot_gift()->set_brainrot_id(-1);
  // The length 0B is the key 10 plus the ten bytes of -1 as a 64-bit varint.
  EXPECT_EQ(to_hex(encode_wire_frame(frame)), "A2 02 0B 10 FF FF FF FF FF FF FF FF FF 01");
  EXPECT_EQ(decoded("A2 02 0B 10 FF FF FF FF FF FF FF FF FF 01").brainrot_gift().brainrot_id(), -1);
}

// One fault per case: text that is not UTF-8, a number whose last byte promises another, a number
// where a string belongs, a length of 5 with one byte left, and a zero key. Byte 3 in the last
// error counts from 0 at the start of the whole frame: C2, 02 and 01 come before it.
TEST(MessageFrames, DroppedArmsStillRefuseMalformedFields) {
  const std::pair<const char*, const char*> cases[] = {
      {"EA 01 03 1A 01 FF", "Retract.channel_id in WireFrame.frame: text is not valid UTF-8"},
      {"9A 02 02 10 80", "Delete.msg_id in WireFrame.frame: malformed or truncated number"},
      {"A2 02 02 18 01",
       "BrainrotGift.from_account_id in WireFrame.frame: sent with wire type 0, the field takes wire type 2"},
      {"AA 02 03 1A 05 61",
       "EncryptionChange.reason in WireFrame.frame: length runs past the end of the record"},
      {"C2 02 01 00", "MediaSwap in WireFrame.frame: zero field key at byte 3"},
  };
  for (const auto& [input, error] : cases) {
    SCOPED_TRACE(input);
    auto frame = decode_wire_frame(hex_bytes(input));
    ASSERT_FALSE(frame);
    // The whole text is compared, so rewording an error in the decoder means changing this table.
    EXPECT_EQ(frame.error().text(), error);
  }
}

}  // namespace
}  // namespace tavik::wire
