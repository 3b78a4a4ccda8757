#pragma once
// A message text split into runs: plain text, "@" mentions, phone numbers
// and links, in order. Pure.
//
// - A link begins "http://" or "https://" (as written) with at least one
//   character after it, and ends before white space, '"', "'", "<", ">" or
//   "`". It starts at the start of the text or after white space, '"',
//   "'", "(", ",", ":", ";", "<" or ">".
// - A mention is "@" and one or more ASCII letters, digits or "_". It starts
//   at the start of the text or after white space, "!", '"', "'", "(", ",",
//   ".", "/", ":", ";", ">" or "?".
// - A phone number starts with "+" or a digit where a mention may start, or
//   after ")", and runs over digits, "-" and blanks up to its last digit; it
//   holds 7 to 15 digits (fewer or more is plain text).
// White space is ASCII white space. Everything else is plain text; two plain
// runs never stand side by side.

#include <cstddef>
#include <string_view>
#include <vector>

namespace tavik::link_embeds {

enum class TextRangeKind { Plain, Mention, Phone, Link };

struct TextRange {
  TextRangeKind kind = TextRangeKind::Plain;
  std::string_view text;  // points into the detected text; a mention with its "@"
  bool operator==(const TextRange& o) const { return kind == o.kind && text == o.text; }
};

// The ranges tile the text: their texts, joined in order, give it back.
std::vector<TextRange> detect_text_ranges(std::string_view text);

}  // namespace tavik::link_embeds
