#pragma once
// White space as message texts and stored texts are trimmed: the Unicode
// White_Space characters (ASCII blanks and line ends, NEL, NBSP, the general
// punctuation spaces, the line and paragraph separators, the ideographic
// space). Bytes that are not well-formed UTF-8 are never white space.

#include <string>
#include <string_view>

namespace tavik::models {

bool is_white_space(char32_t c);

std::string_view trim_white_space(std::string_view text);
std::string_view trim_start_white_space(std::string_view text);
std::string_view trim_end_white_space(std::string_view text);

// The trimmed text as a string of its own.
std::string trimmed(std::string_view text);

bool contains_white_space(std::string_view text);

}  // namespace tavik::models
