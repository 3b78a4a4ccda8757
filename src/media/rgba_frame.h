#pragma once
// One decoded picture as the page paints it.

#include <cstdint>

#include "src/media/pixel_buffer.h"

namespace tavik::media {

struct RgbaFrame {
  // width × height × 4 bytes: rows from the top, each pixel R, G, B, A, no
  // row padding (the layout of the page's ImageData).
  PixelBuffer pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

}  // namespace tavik::media
