#pragma once
// UTF-8 decoding for texts that may come from a peer or a server and so may
// not be valid: every function here is total and never reads out of bounds.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::models {

struct DecodedChar {
  char32_t code_point;
  std::size_t length;  // bytes, 1 to 4
};

// The character that starts the text, or none when the text is empty or does
// not start with a well-formed UTF-8 sequence (overlong forms, surrogates and
// values above U+10FFFF are not well-formed).
std::optional<DecodedChar> decode_first_char(std::string_view text);

// The character that ends the text, on the same terms.
std::optional<DecodedChar> decode_last_char(std::string_view text);

bool is_valid_utf8(std::string_view text);

// How many bytes at the start of the text are well-formed UTF-8: the whole
// text when it is valid, else up to the first sequence that is ill-formed or
// cut off by the text's end. ASCII runs are checked many bytes at a time.
std::size_t valid_utf8_prefix(std::string_view text);

// For a text that does not start with a well-formed sequence: the length of
// the maximal subpart it starts with (the longest start of some well-formed
// sequence, at least one byte). The web's UTF-8 decoder, and Unicode's
// recommended practice, replace each such subpart by one U+FFFD.
std::size_t ill_formed_prefix_length(std::string_view text);

// The text with every byte that starts no well-formed sequence replaced by
// U+FFFD: a server's answer shown as text.
std::string repaired_utf8(std::string_view text);

// Characters (Unicode scalar values) of the text; a byte that starts no
// well-formed sequence counts as one.
std::size_t char_count(std::string_view text);

// The first `count` characters of the text, counted as char_count counts.
std::string_view first_chars(std::string_view text, std::size_t count);

// A text of any size cut for a preview: the text itself when it holds at
// most `max_chars` characters, else its first `max_chars` characters (so the
// cut falls on a character boundary) followed by "…". Reads no further into
// the text than the cut.
std::string shortened(std::string_view text, std::size_t max_chars);

}  // namespace tavik::models
