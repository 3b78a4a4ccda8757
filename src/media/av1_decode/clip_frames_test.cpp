#include "src/media/av1_decode/clip_frames.h"
#include "src/media/av1_decode/testing/av1_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tavik::media {
namespace {

std::string clip_fixture(const std::string& name) { return media::testing::av1_fixture(name); }

std::string bytes_of(const RgbaFrame& frame) {
  return {reinterpret_cast<const char*>(frame.pixels.data()), frame.pixels.size()};
}

// The frames the whole decode keeps, as the page's bytes.
std::vector<std::string> kept_frames(const std::string& bytes) {
  auto clip = parse_tva1(bytes);
  EXPECT_TRUE(clip);
  auto frames = decode_clip_frames(*clip);
  EXPECT_TRUE(frames);
  std::vector<std::string> out;
  for (const RgbaFrame& frame : *frames) out.push_back(bytes_of(frame));
  return out;
}

// The page asks in order, again, backwards after the loop ends, or skips
// ahead: each answer is the frame the whole decode gives at that index, and
// an index past the last has none.
TEST(ClipFrameSource, EveryOrderOfAsksGivesTheFramesOfTheWholeDecode) {
  const std::string bytes = clip_fixture("moving_64x48_420.tva1");
  const std::vector<std::string> want = kept_frames(bytes);
  ASSERT_EQ(want.size(), 10u);
  const std::vector<std::uint32_t> orders[] = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1},  // a round of the loop, the end, the next round
      {0, 0, 1, 1},                              // the same frame again (a retried request)
      {5, 2, 9, 3},                              // ahead, back, ahead, back
      {12, 0},                                   // past the end at once
  };
  for (const auto& order : orders) {
    auto source = ClipFrameSource::open(bytes, {});
    ASSERT_TRUE(source) << source.error();
    EXPECT_EQ((*source)->width(), 64u);
    EXPECT_EQ((*source)->height(), 48u);
    for (std::uint32_t index : order) {
      SCOPED_TRACE(index);
      std::string frame = "old";
      auto given = (*source)->frame(index, frame);
      ASSERT_TRUE(given) << given.error();
      EXPECT_EQ(*given, index < want.size());
      if (*given) EXPECT_EQ(frame, want[index]);
    }
    EXPECT_FALSE((*source)->failure());
  }
}

TEST(ClipFrameSource, ARefusedClipSaysWhyAndAFailingOneSaysSoWhenAsked) {
  std::string no_frames = clip_fixture("moving_64x48_420.tva1").substr(0, 21);
  no_frames[17] = no_frames[18] = no_frames[19] = no_frames[20] = 0;
  std::string resized = clip_fixture("moving_64x48_420.tva1");
  resized[5] = 65;
  struct Refused {
    std::string bytes;
    DecodeBudget limits;
    std::string error;
  } refused[] = {
      {"garbage", {}, "decode failed: not an TVA1 AV1 container (bad magic)"},
      {no_frames, {}, "decoded clip has no frames"},
      {resized, {}, "decoded frame size mismatch"},
      {clip_fixture("huge_8192x8192.tva1"),
       {0, ~std::uint64_t{0}, 860, 860, 0},
       "decode failed: picture too large (8192\u00d78192)"},
  };
  for (const Refused& c : refused) {
    auto source = ClipFrameSource::open(c.bytes, c.limits);
    ASSERT_FALSE(source) << c.error;
    EXPECT_EQ(source.error(), c.error);
  }

  // The first record, then one the decoder refuses: it opens, and the
  // second frame fails; the first can be asked for again.
  const std::string good = clip_fixture("moving_64x48_420.tva1");
  const std::uint32_t length =
      static_cast<std::uint8_t>(good[21]) | (static_cast<std::uint8_t>(good[22]) << 8);
  std::string broken = good.substr(0, 21 + 4 + length);
  broken[17] = 2;
  broken += std::string("\x40\0\0\0", 4) + std::string(64, '\xff');
  auto source = ClipFrameSource::open(broken, {});
  ASSERT_TRUE(source) << source.error();
  std::string frame;
  auto failed = (*source)->frame(1, frame);
  ASSERT_FALSE(failed);
  EXPECT_EQ((*source)->failure(), "decode failed: " + failed.error());
  EXPECT_EQ((*source)->frame(0, frame), true);
  EXPECT_FALSE((*source)->failure());
}

TEST(ClipFrameSource, PublishedUnderANameUntilWithdrawn) {
  auto first = ClipFrameSource::open(clip_fixture("moving_64x48_420.tva1"), {});
  auto second = ClipFrameSource::open(clip_fixture("flat_32x16_444.tva1"), {});
  ASSERT_TRUE(first && second);
  publish_clip_frames("c1", *first);
  EXPECT_EQ(published_clip_frames("c1"), *first);
  EXPECT_FALSE(published_clip_frames("c2"));
  publish_clip_frames("c1", *second);
  EXPECT_EQ(published_clip_frames("c1"), *second);
  EXPECT_EQ(testing::published_clip_count(), 1u);
  withdraw_clip_frames("c1");
  withdraw_clip_frames("c1");
  EXPECT_FALSE(published_clip_frames("c1"));
  EXPECT_EQ(testing::published_clip_count(), 0u);
  // What a clip holds: its bytes, a frame and the decoder's pictures.
  EXPECT_EQ((*second)->held_bytes(),
            clip_fixture("flat_32x16_444.tva1").size() + 32 * 16 * 4 + 8 * 32 * 16 * 3 / 2);
  EXPECT_EQ(ClipFrameSource::announced_held_bytes(clip_fixture("flat_32x16_444.tva1")),
            (*second)->held_bytes());
}

}  // namespace
}  // namespace tavik::media
