// Social and account arms: flags, merging of two arms, optional expiry.

#include <gtest/gtest.h>

#include "wire/testing/decoded.h"
#include "wire/testing/hex.h"
#include "wire/wire_frame_codec.h"

namespace tavik::wire {
namespace {

using testing::decoded;
using testing::hex_bytes;
using testing::to_hex;

TEST(SocialFrames, AFalseFlagIsNotWrittenAndAnyNonZeroNumberIsTrue) {
  WireFrame frame;
  frame.mutable_friendship_event()->set_action("accept");
  EXPECT_EQ(to_hex(encode_wire_frame(frame)), "52 08 0A 06 61 63 63 65 70 74");
  // 80 01 is 128, whose low seven bits are zero, and the ten-byte number has all 64 bits set: the
  // flag must come from the whole number, not from its first byte or lowest bit.
  for (const char* input :
       {"52 02 18 01", "52 02 18 02", "52 03 18 80 01", "52 0B 18 FF FF FF FF FF FF FF FF FF 01"}) {
    SCOPED_TRACE(input);
    EXPECT_TRUE(decoded(input).friendship_event().self_initiated());
  }
  EXPECT_FALSE(decoded("52 02 18 00").friendship_event().self_initiated());
}

TEST(SocialFrames, TwoFriendRequestsMergeTagsAppendedOtherFieldsOverwritten) {
  // { sender_id "a", tags ["x"], ts 1 } then { tags ["y"], ts 2 }
  const WireFrame frame = decoded("6A 08 1A 01 61 42 01 78 48 01 6A 05 42 01 79 48 02");
  const FriendRequest& request = frame.friend_request();
  // The second request carries no sender_id, so merging leaves "a" in place; ts is in both and the
  // later one wins.
  EXPECT_EQ(request.sender_id(), "a");
  ASSERT_EQ(request.tags_size(), 2);
  EXPECT_EQ(request.tags(0), "x");
  EXPECT_EQ(request.tags(1), "y");
  EXPECT_EQ(request.ts(), 2);
}

TEST(SocialFrames, ABanExpiringAtZeroDiffersFromNoExpiry) {
  // Only field 3 is sent here (18 05), so the expiry in field 2 is absent; 10 00 below sends it as
  // an explicit zero, which must not be dropped as a default.
  EXPECT_FALSE(decoded("8A 01 02 18 05").account_banned().has_expires_at_ms());
  const WireFrame at_zero = decoded("8A 01 02 10 00");
  EXPECT_TRUE(at_zero.account_banned().has_expires_at_ms());
  EXPECT_EQ(at_zero.account_banned().expires_at_ms(), 0);
  EXPECT_EQ(to_hex(encode_wire_frame(at_zero)), "8A 01 02 10 00");
}

}  // namespace
}  // namespace tavik::wire
