/*
 * Checks and writes the 36-character text of a UUID. Random ids go through the same formatter that
 * takes fixed bytes, so its output can be checked exactly.
 */
#include "src/models/uuid_text.h"

#include <cstddef>

#include "src/models/clock.h"

namespace tavik::models {

bool is_canonical_uuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool dash_place = i == 8 || i == 13 || i == 18 || i == 23;
    const bool lower_hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    if (dash_place ? c != '-' : !lower_hex) return false;
  }
  return true;
}

std::string uuid_v4_from_bytes(std::array<unsigned char, 16> bytes) {
  // Byte 6 prints at index 14, so its high nibble is the version digit: 0xFF becomes 0x4F.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  // The top two bits become 10, so index 19 reads 8, 9, a or b: 0xFF becomes 0xBF.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0x0F];
  }
  return out;
}

std::string random_uuid_v4() {
  std::array<unsigned char, 16> bytes{};
  fill_random(bytes.data(), bytes.size());
  return uuid_v4_from_bytes(bytes);
}

}  // namespace tavik::models
