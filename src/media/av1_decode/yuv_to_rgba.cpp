#include "src/media/av1_decode/yuv_to_rgba.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tavik::media {

namespace {

// `count` samples of one plane's row as 8-bit values; with `halve`, output
// column x reads column x / 2.
template <typename Sample>
void fill_row(const Sample* row, int shift, bool halve, std::uint8_t* out, std::size_t count) {
  if (halve) {
    // Written in pairs, so that the loop vectorises; an odd count ends on
    // a column of its own.
    for (std::size_t i = 0; i < count / 2; ++i) {
      const auto sample = static_cast<std::uint8_t>(row[i] >> shift);
      out[2 * i] = sample;
      out[2 * i + 1] = sample;
    }
    if (count % 2 != 0) out[count - 1] = static_cast<std::uint8_t>(row[count / 2] >> shift);
  } else {
    for (std::size_t x = 0; x < count; ++x) out[x] = static_cast<std::uint8_t>(row[x] >> shift);
  }
}

const std::uint8_t* row_of(const void* plane, std::ptrdiff_t stride, std::size_t row) {
  return static_cast<const std::uint8_t*>(plane) + static_cast<std::ptrdiff_t>(row) * stride;
}

template <typename Sample>
void convert(const YuvPicture& p, std::uint8_t* out) {
  const std::size_t width = p.width;
  const int shift = p.bits > 8 ? p.bits - 8 : 0;
  const bool halve_columns = p.layout == ChromaLayout::I420 || p.layout == ChromaLayout::I422;
  const bool halve_rows = p.layout == ChromaLayout::I420;
  const bool grey = p.layout == ChromaLayout::I400;
  // The 8-bit samples of the current row, side by side; chroma rows are
  // filled again only when the row they come from changes.
  std::vector<std::uint8_t> y8(width), u8(width, 128), v8(width, 128);
  std::size_t chroma_row_held = SIZE_MAX;
  for (std::size_t y = 0; y < p.height; ++y) {
    const std::uint8_t* luma = row_of(p.planes[0], p.luma_stride, y);
    if constexpr (sizeof(Sample) == 1) {
      if (!grey && !halve_columns) {
        convert_row(luma, row_of(p.planes[1], p.chroma_stride, y), row_of(p.planes[2], p.chroma_stride, y),
                    out + y * width * 4, width);
        continue;
      }
    } else {
      fill_row(reinterpret_cast<const Sample*>(luma), shift, false, y8.data(), width);
      luma = y8.data();
    }
    const std::size_t chroma_row = halve_rows ? y >> 1 : y;
    if (!grey && chroma_row != chroma_row_held) {
      fill_row(reinterpret_cast<const Sample*>(row_of(p.planes[1], p.chroma_stride, chroma_row)), shift,
               halve_columns, u8.data(), width);
      fill_row(reinterpret_cast<const Sample*>(row_of(p.planes[2], p.chroma_stride, chroma_row)), shift,
               halve_columns, v8.data(), width);
      chroma_row_held = chroma_row;
    }
    convert_row(luma, u8.data(), v8.data(), out + y * width * 4, width);
  }
}

}  // namespace

// Built for AVX2 as well, picked at load time where the processor has it.
__attribute__((target_clones("avx2", "default"))) void convert_row(const std::uint8_t* __restrict y,
                                                                   const std::uint8_t* __restrict u,
                                                                   const std::uint8_t* __restrict v,
                                                                   std::uint8_t* __restrict out,
                                                                   std::size_t count) {
  // Clamped with min and max rather than branches, so that the loop
  // vectorises.
  for (std::size_t x = 0; x < count; ++x) {
    const std::int32_t c = 298 * std::int32_t{y[x]} - 4640;
    const std::int32_t d = std::int32_t{u[x]} - 128;
    const std::int32_t e = std::int32_t{v[x]} - 128;
    const std::int32_t r = std::min((std::max(c + 409 * e, 0)) >> 8, 255);
    const std::int32_t g = std::min((std::max(c - 208 * e - 100 * d, 0)) >> 8, 255);
    const std::int32_t b = std::min((std::max(c + 516 * d, 0)) >> 8, 255);
    out[4 * x] = static_cast<std::uint8_t>(r);
    out[4 * x + 1] = static_cast<std::uint8_t>(g);
    out[4 * x + 2] = static_cast<std::uint8_t>(b);
    out[4 * x + 3] = 255;
  }
}

void yuv_to_rgba(const YuvPicture& picture, std::uint8_t* out) {
  if (picture.bits > 8) {
    convert<std::uint16_t>(picture, out);
  } else {
    convert<std::uint8_t>(picture, out);
  }
}

}  // namespace tavik::media
