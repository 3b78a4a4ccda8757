/*
 * Turns bytes into hexadecimal text and back through two lookup tables, sizing the output once and
 * writing it in place.
 */
#include "src/ui/call_runtime/hex_frames.h"

#include <array>
#include <cstdint>

namespace tavik::call_runtime {

namespace {

// -1 for a character that is not a hexadecimal digit.
constexpr std::array<std::int8_t, 256> kDigitValue = [] {
  // Zero is a digit's value, so the unused places must be filled with -1.
  std::array<std::int8_t, 256> table{};
  table.fill(-1);
  for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<std::int8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) table[c] = static_cast<std::int8_t>(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c) table[c] = static_cast<std::int8_t>(c - 'A' + 10);
  return table;
}();

constexpr char kDigits[] = "0123456789abcdef";

}  // namespace

std::string encode_frame_hex(std::string_view bytes) {
  std::string out;
  append_frame_hex(out, bytes);
  return out;
}

void append_frame_hex(std::string& out, std::string_view bytes) {
  const std::size_t start = out.size();
  out.resize(start + bytes.size() * 2);
  char* at = out.data() + start;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    *at++ = kDigits[b >> 4];
    *at++ = kDigits[b & 0x0F];
  }
}

std::string decode_frame_hex(std::string_view digits) {
  std::string out;
  out.resize_and_overwrite(digits.size() / 2, [digits](char* buffer, std::size_t) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
      // The cast matters where char is signed: a byte above 0x7F would give a negative index.
      const int high = kDigitValue[static_cast<unsigned char>(digits[i])];
      const int low = kDigitValue[static_cast<unsigned char>(digits[i + 1])];
      buffer[n] = static_cast<char>((high << 4) | low);
      // A -1 in either half makes the OR negative, so n stays. In "zz0a1", "zz" leaves n at 0,
      // "0a" puts 10 into buffer[0], and the final "1" has no partner.
      n += (high | low) >= 0;  // a pair with a non-digit is written over by the next
    }
    return n;
  });
  return out;
}

}  // namespace tavik::call_runtime
