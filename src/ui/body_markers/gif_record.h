#pragma once
// GIF messages: "[app-gif]" on the first line, then the title, the picture's
// address, the tags and a fifth line the card does not show (the text the
// row shows beside it).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::body_markers {

inline constexpr std::string_view kGifMarker = "[app-gif]";

// Views into the body.
struct GifRecord {
  std::string_view title;                      // as written; a blank one shows as "GIF"
  std::string_view address;                    // trimmed, never empty
  std::string_view tags;                       // the tags line as written; empty when missing
  std::optional<std::string_view> fifth_line;  // keeps any further lines
};

// None unless the body starts with the marker and has a title line and a
// non-blank address line.
std::optional<GifRecord> parse_gif_record(std::string_view body);

// The tags of a tags line: every character that is neither a letter or
// digit (any script) nor white space separates like ","; pieces are split at
// "," and white space, empty ones dropped, ASCII letters lower-cased.
// Invalid UTF-8 bytes separate too.
std::vector<std::string> gif_tags(std::string_view line);

// Each tag as "#" + tag, joined by one space; "untagged" for none.
std::string tags_label(const std::vector<std::string>& tags);

}  // namespace tavik::body_markers
