/*
 * Builds clips byte by byte with small helpers and checks both ways of reading them. The parser is
 * tested on a whole clip, on broken layouts, on an empty clip and on an enormous frame count. The
 * announced size is tested on headers with no records behind them. The helpers write the layout by
 * hand instead of sharing code with the parser, so a mistake in its offsets shows up.
 */
#include "src/media/tva1_container.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tavik::media {
namespace {

// Lowest byte first: 30000 is 0x7530 and becomes 30 75 00 00.
std::string u32(std::uint32_t v) {
  return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
          static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
}

// A header of a 640×360 clip at 30000/1001 fps that announces `count` frames.
std::string header(std::uint32_t count, char version = 1) {
  // The four raw bytes are the two sizes, low byte first: 80 02 is 0x0280 = 640 and 68 01 is
  // 0x0168 = 360.
  return std::string("TVA1") + version + std::string("\x80\x02\x68\x01", 4) + u32(30000) + u32(1001) +
         u32(count);
}

std::string record(const std::string& payload) {
  return u32(static_cast<std::uint32_t>(payload.size())) + payload;
}

TEST(Tva1Container, ReadsTheUnalignedLittleEndianHeaderAndBorrowsEachPayload) {
  const std::string bytes = header(2) + record("abc") + record("") + "tail ignored";
  auto clip = parse_tva1(bytes);
  ASSERT_TRUE(clip) << clip.error();
  EXPECT_EQ(clip->width, 640);
  EXPECT_EQ(clip->height, 360);
  EXPECT_EQ(clip->fps_num, 30000u);
  EXPECT_EQ(clip->fps_den, 1001u);
  ASSERT_EQ(clip->frames.size(), 2u);
  EXPECT_EQ(clip->frames[0], "abc");
  // The first payload starts at 25: 21 header bytes and its own 4-byte length.
  EXPECT_EQ(clip->frames[0].data(), bytes.data() + 25) << "a view into the input, not a copy";
  EXPECT_EQ(clip->frames[1], "");
}

TEST(Tva1Container, RefusesEachBrokenLayoutWithItsText) {
  const std::string magic = "not an TVA1 AV1 container (bad magic)";
  // Each case breaks one thing, and the text tells which check refused it. The 20-byte input
  // begins with the right magic but is one byte short of a header, so it gets the magic text. With
  // three records promised and two present, the stray "xy" leaves 2 bytes where a length needs 4.
  struct Case {
    const char* what;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"20 bytes", header(0).substr(0, 20), magic},
      {"empty", "", magic},
      {"fourth byte 2", "TVA2" + header(0).substr(4), magic},
      {"version 2", header(0, 2), "TVA1 container version 2 unsupported (expected 1)"},
      {"version 0", header(0, 0), "TVA1 container version 0 unsupported (expected 1)"},
      {"three promised, two whole and two stray bytes", header(3) + record("a") + record("bc") + "xy",
       "TVA1 container truncated (frame length header)"},
      {"no records at all", header(1), "TVA1 container truncated (frame length header)"},
      {"length past the end", header(1) + u32(5) + "abcd", "TVA1 container truncated (frame data)"},
      {"length near 4 GiB", header(1) + u32(0xffffffffu) + "abcd", "TVA1 container truncated (frame data)"},
  };
  for (const Case& c : cases) {
    auto clip = parse_tva1(c.bytes);
    ASSERT_FALSE(clip) << c.what;
    EXPECT_EQ(clip.error(), c.error) << c.what;
  }
}

TEST(Tva1Container, AZeroCountWithTrailingGarbageIsAnEmptyClip) {
  auto clip = parse_tva1(header(0) + "garbage");
  ASSERT_TRUE(clip);
  EXPECT_TRUE(clip->frames.empty());
}

TEST(Tva1Container, AHugeAnnouncedCountReservesOnlyWhatTheInputCanHold) {
  // Five bytes follow the header, so room is reserved for 5 / 4 = 1 frame instead of
  // 4,294,967,295. That one record reads well; the second finds no bytes left and ends the parse.
  const std::string bytes = header(0xffffffffu) + record("a");
  auto clip = parse_tva1(bytes);
  ASSERT_FALSE(clip);
  EXPECT_EQ(clip.error(), "TVA1 container truncated (frame length header)");
}

// What the header alone says the frames decode to, with no record read.
TEST(Tva1Container, TheHeaderAnnouncesItsFramesRgbaBytes) {
  // Two frames of 640×360 announce 1,843,200 bytes. The 65535×65535 case has 17,179,344,900 bytes
  // a picture, and times 4,294,967,295 pictures that is about 7.4e19, above the 64-bit maximum of
  // about 1.8e19, so the largest value is given.
  struct Case {
    const char* what;
    std::string bytes;
    std::uint64_t announced;
  } cases[] = {
      {"two frames of 640×360", header(2), 2ull * 640 * 360 * 4},
      {"a count near 4 GiB, no records", header(0xffffffffu), 0xffffffffull * 640 * 360 * 4},
      {"no frames", header(0), 0},
      {"65535×65535 pictures, a count near 4 GiB",
       std::string("TVA1\x01\xff\xff\xff\xff", 9) + u32(1) + u32(1) + u32(0xffffffffu),
       std::numeric_limits<std::uint64_t>::max()},
      {"20 bytes", header(3).substr(0, 20), 0},
      {"version 2", header(3, 2), 0},
      {"another magic", "TVA2" + header(3).substr(4), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tva1_announced_rgba_bytes(c.bytes), c.announced);
  }
}

}  // namespace
}  // namespace tavik::media
