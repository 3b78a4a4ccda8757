/*
 * Turns spaced hexadecimal text into bytes and back, so tests can state input and expected output
 * in one notation; what to_hex writes, hex_bytes reads back to the same bytes.
 */
#pragma once
// Test support: byte strings written as hexadecimal, as the protocol's
// examples are ("CA 02 00").

#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavik::wire::testing {

inline std::string hex_bytes(std::string_view text) {
  std::string out;
  int high = -1;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    const int digit = std::isdigit(static_cast<unsigned char>(c))
                          ? c - '0'
                          : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    if (digit < 0 || digit > 15) throw std::invalid_argument("not a hexadecimal digit");
    // high holds the first digit of a pair, or -1 when none is waiting, and outlives spaces: C
    // then A gives 12 * 16 + 10 = 202.
    if (high < 0) {
      high = digit;
    } else {
      out.push_back(static_cast<char>(high * 16 + digit));
      high = -1;
    }
  }
  if (high >= 0) throw std::invalid_argument("odd number of hexadecimal digits");
  return out;
}

inline std::string to_hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    if (!out.empty()) out.push_back(' ');
    // Without the cast a signed char such as CA would be negative and index before the table.
    out.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
    out.push_back(kDigits[static_cast<unsigned char>(c) & 0xF]);
  }
  return out;
}

}  // namespace tavik::wire::testing
