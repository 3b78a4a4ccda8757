#include "src/media/av1_decode/av1_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <expected>
#include <fstream>
#include <iterator>
#include <string>

#include "src/media/av1_decode/testing/av1_fixture.h"
#include "src/media/tva1_container.h"

namespace tavik::media {
namespace {

std::string fixture(const std::string& name) { return media::testing::av1_fixture(name); }

std::uint8_t clamp_channel(int sum) {
  return static_cast<std::uint8_t>(std::min(std::max(sum, 0) >> 8, 255));
}

TEST(Av1Decode, EachFixtureYieldsAllItsFramesAtTheContainersSize) {
  struct Case {
    const char* file;
    std::size_t frames;
  } cases[] = {{"moving_64x48_420.tva1", 10}, {"flat_32x16_444.tva1", 3}, {"flat_32x16_420_10bit.tva1", 3}};
  for (const Case& c : cases) {
    const std::string bytes = fixture(c.file);
    auto clip = parse_tva1(bytes);
    ASSERT_TRUE(clip) << c.file;
    auto frames = decode_clip_frames(*clip);
    ASSERT_TRUE(frames) << c.file << ": " << frames.error();
    ASSERT_EQ(frames->size(), c.frames) << c.file;
    for (const RgbaFrame& frame : *frames) {
      EXPECT_EQ(frame.width, clip->width);
      EXPECT_EQ(frame.height, clip->height);
      EXPECT_EQ(frame.pixels.size(), std::size_t{frame.width} * frame.height * 4);
    }
  }
}

// The reference frame is dav1d's own output (its command-line tool) of the
// same stream, an I420 picture, passed through the formula here.
TEST(Av1Decode, FrameZeroMatchesTheReferenceDecoderThroughTheFormula) {
  const std::string bytes = fixture("moving_64x48_420.tva1");
  const std::string yuv = fixture("moving_64x48_420_frame0.yuv");
  constexpr int kWidth = 64, kHeight = 48;
  ASSERT_EQ(yuv.size(), std::size_t{kWidth * kHeight * 3 / 2});
  auto clip = parse_tva1(bytes);
  ASSERT_TRUE(clip);
  auto frames = decode_av1_frames(clip->frames);
  ASSERT_TRUE(frames) << frames.error();
  const auto* y_plane = reinterpret_cast<const std::uint8_t*>(yuv.data());
  const std::uint8_t* u_plane = y_plane + kWidth * kHeight;
  const std::uint8_t* v_plane = u_plane + (kWidth / 2) * (kHeight / 2);
  const PixelBuffer& got = frames->front().pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int c = 298 * y_plane[y * kWidth + x] - 4640;
      const int d = u_plane[(y / 2) * (kWidth / 2) + x / 2] - 128;
      const int e = v_plane[(y / 2) * (kWidth / 2) + x / 2] - 128;
      const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4;
      ASSERT_EQ(got[at], clamp_channel(c + 409 * e)) << x << "," << y;
      ASSERT_EQ(got[at + 1], clamp_channel(c - 208 * e - 100 * d)) << x << "," << y;
      ASSERT_EQ(got[at + 2], clamp_channel(c + 516 * d)) << x << "," << y;
      ASSERT_EQ(got[at + 3], 255);
    }
  }
}

// Y, U, V = 128, 100, 160 (10-bit: four times that) is R, G, B = 182, 115, 74.
TEST(Av1Decode, FlatColourClipsIn444AndTenBitComeOutNearTheirColour) {
  for (const char* file : {"flat_32x16_444.tva1", "flat_32x16_420_10bit.tva1"}) {
    const std::string bytes = fixture(file);
    auto clip = parse_tva1(bytes);
    ASSERT_TRUE(clip);
    auto frames = decode_av1_frames(clip->frames);
    ASSERT_TRUE(frames) << frames.error();
    for (const RgbaFrame& frame : *frames) {
      for (std::size_t at = 0; at < frame.pixels.size(); at += 4) {
        ASSERT_NEAR(frame.pixels[at], 182, 2) << file << " byte " << at;
        ASSERT_NEAR(frame.pixels[at + 1], 115, 2) << file << " byte " << at;
        ASSERT_NEAR(frame.pixels[at + 2], 74, 2) << file << " byte " << at;
        ASSERT_EQ(frame.pixels[at + 3], 255);
      }
    }
  }
}

TEST(Av1Decode, AnEmptyListGivesNoFrames) {
  auto frames = decode_av1_frames({});
  ASSERT_TRUE(frames) << frames.error();
  EXPECT_TRUE(frames->empty());
}

// The decoder is closed on the way out; the sanitizer build reports a leak
// otherwise.
TEST(Av1Decode, ABrokenPayloadFailsWithTheDecodersCode) {
  const std::string bytes = fixture("moving_64x48_420.tva1");
  auto clip = parse_tva1(bytes);
  ASSERT_TRUE(clip);
  const std::string garbage(64, '\xff');
  const std::string empty;
  for (const std::string* broken : {&garbage, &empty}) {
    std::vector<std::string_view> payloads = {clip->frames[0], *broken, clip->frames[1]};
    auto frames = decode_av1_frames(payloads);
    ASSERT_FALSE(frames);
    EXPECT_TRUE(frames.error().starts_with("dav1d_send_data failed (code -")) << frames.error();
  }
}

TEST(Av1Decode, AClipPastTheRgbaCapIsRefused) {
  const std::string bytes = fixture("moving_64x48_420.tva1");
  auto clip = parse_tva1(bytes);
  ASSERT_TRUE(clip);
  const std::uint64_t frame_bytes = 64 * 48 * 4;
  auto announced = decode_av1_frames(clip->frames, {frame_bytes * 10 + 1, frame_bytes * 10});
  ASSERT_FALSE(announced);
  EXPECT_EQ(announced.error(), "decoded clip too large");
  // A stream that makes more (or larger) frames than its header says is
  // stopped once the frames made so far pass the cap.
  auto made = decode_av1_frames(clip->frames, {0, frame_bytes * 3});
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error(), "decoded clip too large");
  EXPECT_TRUE(decode_av1_frames(clip->frames, {frame_bytes * 10, frame_bytes * 10}));
  EXPECT_EQ(kMaxDecodedClipBytes, 2147483648u);

  // A header of 300 frames at 1920 x 1080 announces 2.5 GB: refused before
  // a single frame is decoded, whatever the payloads hold.
  Tva1Clip announced_large = *clip;
  announced_large.width = 1920;
  announced_large.height = 1080;
  announced_large.frames.resize(300, clip->frames[0]);
  auto refused = decode_clip_frames(announced_large);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "decoded clip too large");
}

// 7 frames of 8192 × 8192 in a few KB would decode to 1.75 GiB of RGBA.
// Under a picture limit the clip is refused before a picture is decoded,
// whether its container says so or hides it behind a small size.
TEST(Av1Decode, APictureLargerThanTheLimitIsRefusedBeforeItIsDecoded) {
  const std::string bytes = fixture("huge_8192x8192.tva1");
  auto clip = parse_tva1(bytes);
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->frames.size(), 7u);
  const DecodeBudget limits{0, 64u << 20, 860, 860};
  auto refused = decode_clip_frames(*clip, limits);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "picture too large (8192\u00d78192)");

  Tva1Clip disguised = *clip;
  disguised.width = 64;
  disguised.height = 48;
  auto stopped = decode_clip_frames(disguised, limits);
  ASSERT_FALSE(stopped);
  EXPECT_TRUE(stopped.error().starts_with("dav1d_")) << stopped.error();

  // A picture within the area but wider than the limit is refused too.
  const std::string small = fixture("moving_64x48_420.tva1");
  auto moving = parse_tva1(small);
  ASSERT_TRUE(moving);
  auto wide = decode_av1_frames(moving->frames, {0, 64u << 20, 63, 4096});
  ASSERT_FALSE(wide);
  EXPECT_EQ(wide.error(), "picture too large (64\u00d748)");
  EXPECT_TRUE(decode_clip_frames(*moving, {0, 64u << 20, 64, 48}));
}

// A picture of a few pixels costs a stream a few bytes: the frame count has
// a cap of its own, checked on the container and on the pictures made.
TEST(Av1Decode, AClipOfMoreFramesThanTheMostIsRefused) {
  const std::string bytes = fixture("moving_64x48_420.tva1");
  auto clip = parse_tva1(bytes);
  ASSERT_TRUE(clip);
  auto announced = decode_clip_frames(*clip, {0, 64u << 20, 0, 0, 9});
  ASSERT_FALSE(announced);
  EXPECT_EQ(announced.error(), "clip too long (more than 9 frames)");
  auto made = decode_av1_frames(clip->frames, {0, 64u << 20, 0, 0, 4});
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error(), "clip too long (more than 4 frames)");
  EXPECT_TRUE(decode_clip_frames(*clip, {0, 64u << 20, 0, 0, 10}));
}

// The streamed decode hands over the very frames the kept one keeps, under
// the same budget, and stops at the sink's error.
TEST(Av1Decode, StreamedFramesMatchTheKeptOnesAndTheSinkCanStopThem) {
  for (const char* file : {"moving_64x48_420.tva1", "flat_32x16_420_10bit.tva1"}) {
    const std::string bytes = fixture(file);
    auto clip = parse_tva1(bytes);
    ASSERT_TRUE(clip) << file;
    auto kept = decode_av1_frames(clip->frames);
    ASSERT_TRUE(kept) << file << ": " << kept.error();
    std::size_t index = 0;
    auto streamed =
        decode_av1_each(clip->frames, [&](const RgbaFrame& frame) -> std::expected<void, std::string> {
          EXPECT_LT(index, kept->size());
          if (index >= kept->size()) return std::unexpected("more frames than kept");
          const RgbaFrame& want = (*kept)[index++];
          EXPECT_EQ(frame.width, want.width);
          EXPECT_EQ(frame.height, want.height);
          EXPECT_TRUE(
              std::equal(frame.pixels.begin(), frame.pixels.end(), want.pixels.begin(), want.pixels.end()))
              << file << " frame " << index - 1;
          return {};
        });
    ASSERT_TRUE(streamed) << file << ": " << streamed.error();
    EXPECT_EQ(*streamed, kept->size());
    EXPECT_EQ(index, kept->size());
  }

  const std::string bytes = fixture("moving_64x48_420.tva1");
  auto clip = parse_tva1(bytes);
  ASSERT_TRUE(clip);
  int calls = 0;
  auto stopped = decode_av1_each(clip->frames, [&](const RgbaFrame&) -> std::expected<void, std::string> {
    if (++calls == 3) return std::unexpected("disk full");
    return {};
  });
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error(), "disk full");
  EXPECT_EQ(calls, 3);
  auto capped =
      decode_av1_each(clip->frames, [](const RgbaFrame&) -> std::expected<void, std::string> { return {}; },
                      {0, 64u << 20, 0, 0, 4});
  ASSERT_FALSE(capped);
  EXPECT_EQ(capped.error(), "clip too long (more than 4 frames)");
  auto too_large =
      decode_av1_each(clip->frames, [](const RgbaFrame&) -> std::expected<void, std::string> { return {}; },
                      {0, 64 * 48 * 4 * 5, 0, 0, 0});
  ASSERT_FALSE(too_large);
  EXPECT_EQ(too_large.error(), "decoded clip too large");
}

}  // namespace
}  // namespace tavik::media
