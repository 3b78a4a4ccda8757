#pragma once
// Stickers: "__APP_STICKER__|" name "|" colour, the name's words joined by
// "_".

#include <optional>
#include <string>
#include <string_view>

namespace tavik::body_markers {

inline constexpr std::string_view kStickerOpen = "__APP_STICKER__|";

struct StickerRecord {
  std::string_view name;    // trimmed, never empty; a view into the body
  std::string_view colour;  // trimmed, never empty; check it before styling with it
};

// None unless the body starts with the prefix and both fields are non-blank.
std::optional<StickerRecord> parse_sticker_record(std::string_view body);

// The first character of each of the first two non-empty "_" pieces of the
// name, upper-cased; "ST" when there are none.
std::string sticker_initials(std::string_view name);

// The name with every "_" as a space.
std::string sticker_title(std::string_view name);

// A colour that may go into an inline style as it stands: "#" and 3, 4, 6 or
// 8 hex digits, a name of ASCII letters, or rgb()/rgba()/hsl()/hsla() of
// digits, ".", ",", "%" and spaces.
bool is_plain_css_colour(std::string_view colour);

}  // namespace tavik::body_markers
