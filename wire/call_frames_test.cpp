// Call arms: the kind oneofs, presence of the optional fields, unsigned counts.

#include <gtest/gtest.h>

#include <cstdint>

#include "wire/testing/decoded.h"
#include "wire/testing/hex.h"
#include "wire/wire_frame_codec.h"

namespace tavik::wire {
namespace {

using testing::decoded;
using testing::hex_bytes;
using testing::to_hex;

TEST(CallFrames, TheLastKindWinsAndTheSameKindMerges) {
  // 82 02 is field 32 of the frame (258 = 32 * 8 + 2), then 07 is its length. Inside, field 1
  // comes first and field 3 after it, so the oneof drops the first.
  const WireFrame replaced = decoded("82 02 07 0A 03 0A 01 72 1A 00");  // CallIce, then CallLeave
  EXPECT_EQ(replaced.call_frame().kind_case(), CallFrame::kCallLeave);
  EXPECT_EQ(replaced.call_frame().call_leave().sfu_room(), "");

  // CallStreamMap { mid "m", account "a" }, then CallStreamMap { account "b" }
  const WireFrame merged = decoded("82 02 0D 3A 06 12 01 6D 1A 01 61 3A 03 1A 01 62");
  // The second map sends only the account: mid stays from the first, and account is overwritten.
  ASSERT_TRUE(merged.call_frame().has_call_stream_map());
  EXPECT_EQ(merged.call_frame().call_stream_map().mid(), "m");
  EXPECT_EQ(merged.call_frame().call_stream_map().account(), "b");

  // Fields 12 and 7 are no kinds these two records know, so the frame is accepted with its oneof
  // unset.
  EXPECT_EQ(decoded("82 02 02 62 00").call_frame().kind_case(), CallFrame::KIND_NOT_SET);
  EXPECT_EQ(decoded("8A 02 02 3A 00").call_signal_frame().kind_case(), CallSignalFrame::KIND_NOT_SET);
}

TEST(CallFrames, OptionalFieldsPresentAtZeroDifferFromAbsent) {
  const IceCandidate absent = decoded("8A 02 02 0A 00").call_signal_frame().ice_candidate();
  EXPECT_FALSE(absent.has_sdp_mline_index());
  EXPECT_FALSE(absent.has_sdp_mid());
  EXPECT_FALSE(absent.has_from());

  // 1A 00 and 2A 00 are empty texts and 30 00 is the number zero: each is on the wire, so each
  // counts as present. The frame stays in a variable because the reference below points into it.
  const WireFrame zero = decoded("8A 02 08 0A 06 1A 00 2A 00 30 00");
  const IceCandidate& present = zero.call_signal_frame().ice_candidate();
  EXPECT_TRUE(present.has_sdp_mline_index());
  EXPECT_EQ(present.sdp_mline_index(), 0u);
  EXPECT_TRUE(present.has_sdp_mid());
  EXPECT_TRUE(present.has_from());
  EXPECT_EQ(to_hex(encode_wire_frame(zero)), "8A 02 08 0A 06 1A 00 2A 00 30 00");

  // An empty roster has no leader, whereas 22 00 sends field 4 with length zero and makes it
  // present.
  EXPECT_FALSE(decoded("9A 01 00").call_roster().has_leader());
  EXPECT_TRUE(decoded("9A 01 02 22 00").call_roster().has_leader());
}

TEST(CallFrames, UnsignedCountsReachTheirLargestValueInFiveBytes) {
  WireFrame frame;
  CallRoster* roster = frame.mutable_call_roster();
  roster->set_count(UINT32_MAX);
  roster->set_cap(UINT32_MAX);
  roster->add_seats()->set_slot(UINT32_MAX);
  // Four bytes carry 28 of the 32 bits and the fifth the last four, hence 0F. The roster is 0x14 =
  // 20 bytes: six for each count with its key, eight for the seat.
  EXPECT_EQ(to_hex(encode_wire_frame(frame)),
            "9A 01 14 10 FF FF FF FF 0F 18 FF FF FF FF 0F 2A 06 10 FF FF FF FF 0F");
  const WireFrame back = decoded("9A 01 14 10 FF FF FF FF 0F 18 FF FF FF FF 0F 2A 06 10 FF FF FF FF 0F");
  EXPECT_EQ(back.call_roster().count(), UINT32_MAX);
  EXPECT_EQ(back.call_roster().cap(), UINT32_MAX);
  EXPECT_EQ(back.call_roster().seats(0).slot(), UINT32_MAX);
}

TEST(CallFrames, AFailureNamesTheKindOneof) {
  // 30 80 is field 6 cut off inside its number. The middle step of the path reads "kind", the
  // oneof's name, not the member that was sent.
  auto frame = decode_wire_frame(hex_bytes("8A 02 04 0A 02 30 80"));
  ASSERT_FALSE(frame);
  EXPECT_EQ(frame.error().text(),
            "IceCandidate.sdp_mline_index in CallSignalFrame.kind in WireFrame.frame: malformed or truncated "
            "number");
}

}  // namespace
}  // namespace tavik::wire
