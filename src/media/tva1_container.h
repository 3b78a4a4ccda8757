#pragma once
// The TVA1 clip container (read only): a 21-byte little-endian header with
// no padding ("TVA1", version 1, u16 width and height, u32 frame-rate
// numerator and denominator, u32 frame count) and then frame-count records,
// each a u32 length and that many bytes of one AV1 temporal unit. Bytes after
// the last record are ignored. Pure; any thread.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::media {

struct Tva1Clip {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint32_t fps_num = 0;
  std::uint32_t fps_den = 0;
  // Views into the parsed bytes, in file order: the input must outlive them.
  std::vector<std::string_view> frames;
};

// The clip, or one of these texts:
//   "not an TVA1 AV1 container (bad magic)"
//   "TVA1 container version <found> unsupported (expected 1)"
//   "TVA1 container truncated (frame length header)"
//   "TVA1 container truncated (frame data)"
// Every length is checked against the bytes that remain before it is used.
std::expected<Tva1Clip, std::string> parse_tva1(std::string_view bytes);

// What the header announces its frames decode to: width × height × 4 bytes
// for each of its frames; 0 when the bytes do not start with a TVA1 header
// of the version read; the largest value when that passes 64 bits. Reads
// the 21 header bytes only.
std::uint64_t tva1_announced_rgba_bytes(std::string_view bytes);

// The pixels of one picture the header announces (width × height); 0 as
// above. Reads the 21 header bytes only.
std::uint64_t tva1_announced_pixels(std::string_view bytes);

}  // namespace tavik::media
