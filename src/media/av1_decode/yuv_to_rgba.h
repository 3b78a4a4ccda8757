#pragma once
// Decoder pictures (planar YCbCr) to RGBA with the integer BT.601
// limited-range formula. For a pixel with luma Y and chroma U, V:
//   c = 298 × Y − 4640, d = U − 128, e = V − 128
//   R = (c + 409 × e) >> 8, G = (c − 208 × e − 100 × d) >> 8, B = (c + 516 × d) >> 8
// each clamped to 0..255, A = 255. Chroma is read at the layout's own
// subsampling (4:2:0 halves columns and rows, 4:2:2 columns only, 4:4:4
// neither; a halved index rounds down); 10- and 12-bit samples are shifted
// down to 8 bits first; a picture without chroma (4:0:0) is grey. Pure; any
// thread.

#include <cstddef>
#include <cstdint>

namespace tavik::media {

enum class ChromaLayout { I400, I420, I422, I444 };

struct YuvPicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bits = 8;  // 8, 10 or 12; above 8 each sample is a 16-bit word
  ChromaLayout layout = ChromaLayout::I420;
  const void* planes[3] = {nullptr, nullptr, nullptr};  // Y, U, V (U and V unused for I400)
  std::ptrdiff_t luma_stride = 0;                       // bytes between luma rows
  std::ptrdiff_t chroma_stride = 0;                     // bytes between chroma rows
};

// Writes width × height × 4 bytes to `out` (rows from the top, no padding).
void yuv_to_rgba(const YuvPicture& picture, std::uint8_t* out);

// One row of pixels whose three samples are already 8-bit and side by side.
void convert_row(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* out,
                 std::size_t count);

}  // namespace tavik::media
