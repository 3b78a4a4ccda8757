#include "src/ui/chat_view/message_row/bounded_text.h"

#include <cstdint>

namespace tavik::chat_view::message_row {

namespace {

// The blocks of combining marks: the general diacritics and those of the
// scripts that stack them.
bool is_combining_mark(std::uint32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) ||
         (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || (c >= 0x0E31 && c <= 0x0E3A) ||
         (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// The length of the UTF-8 sequence at `text[i]` and its code point; 1 and
// none for a byte that starts no valid sequence.
std::size_t decode(std::string_view text, std::size_t i, std::uint32_t& c) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char b0 = byte(0);
  std::size_t n = 0;
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  if ((b0 & 0xE0) == 0xC0) {
    n = 2;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4;
    c = b0 & 0x07;
  } else {
    c = 0xFFFFFFFF;
    return 1;
  }
  if (i + n > text.size()) {
    c = 0xFFFFFFFF;
    return 1;
  }
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(k) & 0xC0) != 0x80) {
      c = 0xFFFFFFFF;
      return 1;
    }
    c = (c << 6) | (byte(k) & 0x3F);
  }
  return n;
}

}  // namespace

std::string cap_combining_marks(std::string_view text, std::size_t max_marks) {
  std::string out;
  out.reserve(text.size());
  std::size_t marks = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t c = 0;
    const std::size_t n = decode(text, i, c);
    if (is_combining_mark(c)) {
      if (++marks <= max_marks) out.append(text.substr(i, n));
    } else {
      marks = 0;
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out;
}

}  // namespace tavik::chat_view::message_row
