/*
 * Checks the picture converter against a slow per-pixel formula kept here, which shares no code
 * with it, so a change to the formula has to be made on both sides. Single pixels go straight
 * through convert_row; whole pictures go through yuv_to_rgba, which adds strides, chroma
 * subsampling and sample depth. The reference takes 8-bit values, so the random test does the
 * subsampling and the shift to 8 bits itself before calling it.
 */
#include "src/media/av1_decode/yuv_to_rgba.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace tavik::media {
namespace {

// The formula written out plainly, with branches, as the reference.
std::array<std::uint8_t, 4> reference(int y, int u, int v) {
  const int c = 298 * y - 4640, d = u - 128, e = v - 128;
  auto channel = [](int sum) {
    // Clamped below before the shift and above after it, as convert_row does: −110 becomes 0,
    // while 99,036 becomes 386 and then 255.
    if (sum < 0) sum = 0;
    int value = sum >> 8;
    return static_cast<std::uint8_t>(value > 255 ? 255 : value);
  };
  return {channel(c + 409 * e), channel(c - 208 * e - 100 * d), channel(c + 516 * d), 255};
}

std::array<std::uint8_t, 4> one_pixel(std::uint8_t y, std::uint8_t u, std::uint8_t v) {
  std::array<std::uint8_t, 4> out{};
  convert_row(&y, &u, &v, out.data(), 1);
  return out;
}

TEST(YuvToRgba, TheFormulaAtItsEnds) {
  // In the row worked by hand c = 33,504, d = −28 and e = 32, so R = 46,592 >> 8 = 182, G = 29,648
  // >> 8 = 115 and B = 19,056 >> 8 = 74. In the red row green sums to 2 and blue to −110: one is
  // shifted to 0, the other clamped.
  struct Case {
    std::uint8_t y, u, v;
    std::array<std::uint8_t, 4> rgba;
  } cases[] = {
      {16, 128, 128, {0, 0, 0, 255}},         // c = 128, shifted to 0
      {235, 128, 128, {255, 255, 255, 255}},  // c = 65,390, shifted to 255
      {0, 128, 128, {0, 0, 0, 255}},          // negative sums clamp to 0, not wrap
      {255, 128, 128, {255, 255, 255, 255}},  // above 255 clamps
      {128, 100, 160, {182, 115, 74, 255}},   // worked by hand
      {81, 90, 240, {255, 0, 0, 255}},        // saturated red
  };
  for (const Case& c : cases)
    EXPECT_EQ(one_pixel(c.y, c.u, c.v), c.rgba) << int(c.y) << "," << int(c.u) << "," << int(c.v);
  // Steps of 5, 7 and 11 keep the sweep to 46,176 pixels, and luma still reaches both 0 and 255.
  for (int y = 0; y < 256; y += 5)
    for (int u = 0; u < 256; u += 7)
      for (int v = 0; v < 256; v += 11)
        ASSERT_EQ(one_pixel(y, u, v), reference(y, u, v)) << y << "," << u << "," << v;
}

TEST(YuvToRgba, AnOddWidthReadsChromaColumnsZeroZeroOneOneTwo) {
  const std::uint8_t luma[5] = {128, 128, 128, 128, 128};
  const std::uint8_t u[3] = {0, 128, 255};
  const std::uint8_t v[3] = {128, 128, 128};
  YuvPicture p;
  p.width = 5;
  p.height = 1;
  p.planes[0] = luma;
  p.planes[1] = u;
  p.planes[2] = v;
  p.luma_stride = 5;
  p.chroma_stride = 3;
  std::vector<std::uint8_t> out(5 * 4);
  yuv_to_rgba(p, out.data());
  // Blue is compared because U weighs most in it: with c = 33,504 it comes to 0, 130 and 255 for U
  // = 0, 128 and 255, so a wrong column shows.
  const int expected_u[5] = {0, 0, 128, 128, 255};
  for (int x = 0; x < 5; ++x)
    EXPECT_EQ(out[4 * x + 2], reference(128, expected_u[x], 128)[2]) << "column " << x;
}

// Random planes with padded strides; the reference reads them sample by
// sample at the layout's subsampling.
TEST(YuvToRgba, RandomPlanesOfOddSizesAndStridesMatchThePlainReference) {
  std::mt19937 random(7);
  struct Layout {
    ChromaLayout layout;
    int x_shift, y_shift;
  } layouts[] = {{ChromaLayout::I420, 1, 1},
                 {ChromaLayout::I422, 1, 0},
                 {ChromaLayout::I444, 0, 0},
                 {ChromaLayout::I400, 0, 0}};
  for (int bits : {8, 10, 12}) {
    for (const Layout& l : layouts) {
      // Odd sizes end on a chroma column or row that serves one pixel; 33 and 70 also leave a
      // remainder after blocks of 32.
      for (auto [width, height] : {std::pair{1, 1}, {5, 3}, {33, 17}, {70, 9}}) {
        const int bytes_per = bits > 8 ? 2 : 1;
        // Rounded up, so 5 columns at half width get 3 samples.
        const int cw = (width + l.x_shift) >> l.x_shift, ch = (height + l.y_shift) >> l.y_shift;
        // The padding holds random samples too, so a row found by width instead of stride gives
        // wrong colours.
        const std::ptrdiff_t ys = (width + 13) * bytes_per, cs = (cw + 7) * bytes_per;
        std::vector<std::uint8_t> yp(ys * height), up(cs * ch), vp(cs * ch);
        auto fill = [&](std::vector<std::uint8_t>& plane) {
          if (bytes_per == 1) {
            for (auto& b : plane) b = static_cast<std::uint8_t>(random());
          } else {
            for (std::size_t i = 0; i + 1 < plane.size(); i += 2) {
              // Kept within the depth: a 10-bit sample is at most 1023, and 1023 >> 2 = 255.
              const auto s = static_cast<std::uint16_t>(random() % (1u << bits));
              plane[i] = static_cast<std::uint8_t>(s & 0xff);
              plane[i + 1] = static_cast<std::uint8_t>(s >> 8);
            }
          }
        };
        fill(yp);
        fill(up);
        fill(vp);
        auto sample = [&](const std::vector<std::uint8_t>& plane, std::ptrdiff_t stride, int x, int y) {
          const std::size_t at = static_cast<std::size_t>(y * stride + x * bytes_per);
          const int raw = bytes_per == 1 ? plane[at] : plane[at] | (plane[at + 1] << 8);
          return raw >> (bits - 8);
        };
        YuvPicture p;
        p.width = width;
        p.height = height;
        p.bits = bits;
        p.layout = l.layout;
        p.planes[0] = yp.data();
        // Null here makes sure that a grey picture's chroma is not read.
        p.planes[1] = l.layout == ChromaLayout::I400 ? nullptr : up.data();
        p.planes[2] = l.layout == ChromaLayout::I400 ? nullptr : vp.data();
        p.luma_stride = ys;
        p.chroma_stride = cs;
        std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
        yuv_to_rgba(p, out.data());
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width; ++x) {
            const bool grey = l.layout == ChromaLayout::I400;
            // 128 makes d and e zero, so the three colours are equal.
            const int u = grey ? 128 : sample(up, cs, x >> l.x_shift, y >> l.y_shift);
            const int v = grey ? 128 : sample(vp, cs, x >> l.x_shift, y >> l.y_shift);
            const auto want = reference(sample(yp, ys, x, y), u, v);
            const std::uint8_t* got = &out[(static_cast<std::size_t>(y) * width + x) * 4];
            ASSERT_EQ((std::array<std::uint8_t, 4>{got[0], got[1], got[2], got[3]}), want)
                << bits << "-bit layout " << static_cast<int>(l.layout) << " " << width << "x" << height
                << " at " << x << "," << y;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tavik::media
