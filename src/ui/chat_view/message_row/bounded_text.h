#pragma once
// A received text as a row draws it, bounded whatever the sender wrote: a
// run of combining marks on one character is cut to a few (the stored text
// keeps them all), and a body past the service's own limit on what it
// accepts is shown a piece at a time. Pure functions, linear in the text.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavik::chat_view::message_row {

// Combining marks kept on one character; enough for any script's stacked
// accents and tone marks.
inline constexpr std::size_t kMaxMarksPerCharacter = 4;

// The most characters the service takes in one message: a longer body is
// shown this many characters at a time.
inline constexpr std::size_t kShownCharsPerPiece = 4000;

// `text` with every combining mark after the first `max_marks` on one
// character left out. Bytes that are not UTF-8 pass unchanged.
std::string cap_combining_marks(std::string_view text, std::size_t max_marks = kMaxMarksPerCharacter);

}  // namespace tavik::chat_view::message_row
