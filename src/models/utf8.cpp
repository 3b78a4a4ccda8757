#include "src/models/utf8.h"

#include <cstdint>
#include <cstring>

namespace tavik::models {

namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::optional<DecodedChar> decode_first_char(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return DecodedChar{lead, 1};
  std::size_t length;
  char32_t cp;
  char32_t min;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!is_continuation(c)) return std::nullopt;
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return DecodedChar{cp, length};
}

std::optional<DecodedChar> decode_last_char(std::string_view text) {
  // A character is at most 4 bytes: its lead byte is within the last four.
  std::size_t start = text.size();
  for (std::size_t back = 1; back <= 4 && back <= text.size(); ++back) {
    start = text.size() - back;
    if (!is_continuation(static_cast<unsigned char>(text[start]))) break;
  }
  if (start == text.size()) return std::nullopt;
  auto decoded = decode_first_char(text.substr(start));
  if (!decoded || decoded->length != text.size() - start) return std::nullopt;
  return decoded;
}

bool is_valid_utf8(std::string_view text) { return valid_utf8_prefix(text) == text.size(); }

std::size_t valid_utf8_prefix(std::string_view text) {
  const char* const begin = text.data();
  const char* p = begin;
  const char* const end = begin + text.size();
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  while (p < end) {
    // Long ASCII runs 32 bytes at a time, then 8.
    while (end - p >= 32) {
      std::uint64_t words[4];
      std::memcpy(words, p, 32);
      if (((words[0] | words[1] | words[2] | words[3]) & kHighBits) != 0) break;
      p += 32;
    }
    if (p == end) break;
    if (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if ((word & kHighBits) == 0) {
        p += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(*p) < 0x80) {
      ++p;
      continue;
    }
    const auto decoded = decode_first_char(std::string_view(p, static_cast<std::size_t>(end - p)));
    if (!decoded) break;
    p += decoded->length;
  }
  return static_cast<std::size_t>(p - begin);
}

std::size_t ill_formed_prefix_length(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  // The bytes a well-formed sequence of this lead needs, and the range its
  // second byte must fall in (the later ones are 80..BF).
  std::size_t needed = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 1;
  }
  std::size_t length = 1;
  while (length < needed && length < text.size()) {
    const auto c = static_cast<unsigned char>(text[length]);
    const bool fits = length == 1 ? (c >= low && c <= high) : is_continuation(c);
    if (!fits) break;
    ++length;
  }
  return length;
}

std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    const auto decoded = decode_first_char(text);
    text.remove_prefix(decoded ? decoded->length : 1);
    ++count;
  }
  return count;
}

std::string_view first_chars(std::string_view text, std::size_t count) {
  std::size_t bytes = 0;
  for (std::size_t n = 0; n < count && bytes < text.size(); ++n) {
    const auto decoded = decode_first_char(text.substr(bytes));
    bytes += decoded ? decoded->length : 1;
  }
  return text.substr(0, bytes);
}

std::string shortened(std::string_view text, std::size_t max_chars) {
  // Each character takes at least one byte: a text this short is whole.
  if (text.size() <= max_chars) return std::string(text);
  const std::string_view head = first_chars(text, max_chars);
  if (head.size() == text.size()) return std::string(text);
  std::string out;
  out.reserve(head.size() + 3);
  out.append(head);
  out.append("…");
  return out;
}

std::string repaired_utf8(std::string_view text) {
  if (is_valid_utf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  while (!text.empty()) {
    if (auto c = decode_first_char(text)) {
      out.append(text.substr(0, c->length));
      text.remove_prefix(c->length);
    } else {
      out.append("\xEF\xBF\xBD");
      text.remove_prefix(1);
    }
  }
  return out;
}

}  // namespace tavik::models
