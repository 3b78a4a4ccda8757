/*
 * Reads TVA1 clips out of a byte view without copying any frame. The two announced-size functions
 * look at the header alone, so a caller can weigh a clip's decoded size before parsing it.
 * parse_tva1 then walks the records with one cursor and gives either the complete clip or an error
 * text, never part of a clip. The integer readers do no bounds check, so the size is compared
 * before each use of them.
 */
#include "src/media/tva1_container.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace tavik::media {

namespace {

constexpr std::string_view kMagic = "TVA1";
constexpr std::uint8_t kVersion = 1;
// 4 bytes of magic, 1 of version, 2 + 2 for the picture size and 4 + 4 + 4 for the rate and the
// count make 21.
constexpr std::size_t kHeaderSize = 21;
constexpr std::size_t kLengthSize = 4;

// Puts the value together byte by byte, so neither alignment nor the host's byte order matters.
// The cast to an unsigned byte comes first, as a negative char such as 0x80 would otherwise spread
// its sign over the higher bits.
std::uint32_t read_u32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value |= std::uint32_t{static_cast<std::uint8_t>(bytes[at + i])} << (8 * i);
  return value;
}

std::uint16_t read_u16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

bool has_header(std::string_view bytes) {
  return bytes.size() >= kHeaderSize && bytes.starts_with(kMagic) &&
         static_cast<std::uint8_t>(bytes[4]) == kVersion;
}

}  // namespace

std::uint64_t tva1_announced_pixels(std::string_view bytes) {
  if (!has_header(bytes)) return 0;
  // Widened before multiplying: two 16-bit values would be multiplied as int, and 65535 × 65535 =
  // 4,294,836,225 does not fit there.
  return std::uint64_t{read_u16(bytes, 5)} * read_u16(bytes, 7);
}

std::uint64_t tva1_announced_rgba_bytes(std::string_view bytes) {
  if (!has_header(bytes)) return 0;
  // At most 17,179,344,900, so only the product with the count can pass 64 bits.
  const std::uint64_t frame = tva1_announced_pixels(bytes) * 4;
  const std::uint32_t count = read_u32(bytes, 17);
  // The largest pictures times the largest count pass 64 bits: such a
  // header announces the most there is.
  if (frame != 0 && count > std::numeric_limits<std::uint64_t>::max() / frame)
    return std::numeric_limits<std::uint64_t>::max();
  return frame * count;
}

std::expected<Tva1Clip, std::string> parse_tva1(std::string_view bytes) {
  if (bytes.size() < kHeaderSize || !bytes.starts_with(kMagic))
    return std::unexpected("not an TVA1 AV1 container (bad magic)");
  const auto version = static_cast<std::uint8_t>(bytes[4]);
  if (version != kVersion)
    return std::unexpected(
        fmt::format("TVA1 container version {} unsupported (expected {})", version, kVersion));

  Tva1Clip clip;
  clip.width = read_u16(bytes, 5);
  clip.height = read_u16(bytes, 7);
  clip.fps_num = read_u32(bytes, 9);
  clip.fps_den = read_u32(bytes, 13);
  const std::uint32_t frame_count = read_u32(bytes, 17);

  std::size_t cursor = kHeaderSize;
  // The count comes from the file; every record takes at least its length
  // field, so the rest of the input bounds what can really follow.
  clip.frames.reserve(std::min<std::size_t>(frame_count, (bytes.size() - cursor) / kLengthSize));
  for (std::uint32_t i = 0; i < frame_count; ++i) {
    // The cursor never passes the end, so this subtraction cannot wrap. Comparing what remains,
    // here and for the data below, also avoids a sum of cursor and length that could overflow.
    if (bytes.size() - cursor < kLengthSize)
      return std::unexpected("TVA1 container truncated (frame length header)");
    const std::uint32_t length = read_u32(bytes, cursor);
    cursor += kLengthSize;
    if (bytes.size() - cursor < length) return std::unexpected("TVA1 container truncated (frame data)");
    clip.frames.push_back(bytes.substr(cursor, length));
    cursor += length;
  }
  return clip;
}

}  // namespace tavik::media
