/*
 * Converts bytes to and from Base64 by regrouping bits, three bytes to four digits of 6 bits. The
 * decoder accepts only what the encoder would write, so each byte string has exactly one text.
 */
#include "src/models/base64.h"

#include <cstdint>

namespace tavik::models {

namespace {

int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string encode_base64_standard(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t at = 0;
  for (; at + 3 <= bytes.size(); at += 3) {
    // The casts to an unsigned byte keep a negative char from spreading its sign bits over the
    // rest of the group.
    const std::uint32_t group = (static_cast<std::uint8_t>(bytes[at]) << 16) |
                                (static_cast<std::uint8_t>(bytes[at + 1]) << 8) |
                                static_cast<std::uint8_t>(bytes[at + 2]);
    out.push_back(kAlphabet[(group >> 18) & 63]);
    out.push_back(kAlphabet[(group >> 12) & 63]);
    out.push_back(kAlphabet[(group >> 6) & 63]);
    out.push_back(kAlphabet[group & 63]);
  }
  const std::size_t rest = bytes.size() - at;
  if (rest > 0) {
    // The missing low bytes count as zero. "f" is 0x66, which gives the digits 25 and 32, then two
    // pads: "Zg==".
    std::uint32_t group = static_cast<std::uint8_t>(bytes[at]) << 16;
    if (rest == 2) group |= static_cast<std::uint8_t>(bytes[at + 1]) << 8;
    out.push_back(kAlphabet[(group >> 18) & 63]);
    out.push_back(kAlphabet[(group >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(group >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::optional<std::string> decode_base64_standard(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (text.ends_with("==")) {
    padding = 2;
  } else if (text.ends_with('=')) {
    padding = 1;
  }
  // An "=" still left among the digits, as in "A===", has no sextet value and fails in the loop.
  const std::string_view digits = text.substr(0, text.size() - padding);
  std::string out;
  out.reserve(digits.size() / 4 * 3 + 2);
  std::uint32_t bits = 0;
  int bit_count = 0;
  for (char c : digits) {
    const int v = sextet(c);
    if (v < 0) return std::nullopt;
    // At most 12 of these bits are still wanted; older ones are never cleared and simply shift out
    // at the top.
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      out.push_back(static_cast<char>((bits >> bit_count) & 0xFF));
    }
  }
  // Left-over bits of a padded group must be zero, or two texts would decode
  // to the same bytes.
  if ((bits & ((1u << bit_count) - 1)) != 0) return std::nullopt;
  return out;
}

}  // namespace tavik::models
