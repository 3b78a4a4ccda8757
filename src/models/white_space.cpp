/*
 * Trims and finds Unicode white space in UTF-8 without copying: the views returned point into the
 * caller's text, and only trimmed makes a string. Both trims take ASCII bytes first and decode
 * from the first other byte on.
 */
#include "src/models/white_space.h"

#include "src/models/utf8.h"

namespace tavik::models {

bool is_white_space(char32_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

namespace {

// Tab to carriage return is 0x09 to 0x0D, the same ASCII blanks that is_white_space lists.
bool is_ascii_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// An ASCII byte is a whole character in UTF-8 wherever it stands, so the
// common ends are decided without decoding.
std::string_view trim_start_white_space(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) < 0x80) {
    if (!is_ascii_white_space(text.front())) return text;
    text.remove_prefix(1);
  }
  // Also takes ASCII blanks that follow a wider one, such as a space after U+3000. An empty text
  // or a broken sequence decodes to none and ends the loop.
  while (auto c = decode_first_char(text)) {
    if (!is_white_space(c->code_point)) break;
    text.remove_prefix(c->length);
  }
  return text;
}

std::string_view trim_end_white_space(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) < 0x80) {
    if (!is_ascii_white_space(text.back())) return text;
    text.remove_suffix(1);
  }
  while (auto c = decode_last_char(text)) {
    if (!is_white_space(c->code_point)) break;
    text.remove_suffix(c->length);
  }
  return text;
}

std::string_view trim_white_space(std::string_view text) {
  return trim_end_white_space(trim_start_white_space(text));
}

bool contains_white_space(std::string_view text) {
  while (!text.empty()) {
    auto c = decode_first_char(text);
    if (!c) {
      // Stepping over one broken byte lets a blank behind it still be found, as in "a\xff b".
      text.remove_prefix(1);
      continue;
    }
    if (is_white_space(c->code_point)) return true;
    text.remove_prefix(c->length);
  }
  return false;
}

std::string trimmed(std::string_view text) { return std::string(trim_white_space(text)); }

}  // namespace tavik::models
