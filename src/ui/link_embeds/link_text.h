#pragma once
// The pieces of a link text that classification looks at, and the small
// tests on ids and tokens taken from links.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/models/ascii_case.h"

namespace tavik::link_embeds {

struct LinkParts {
  std::string host;                        // lower-cased; may hold "@" or ":" when the link has them
  std::string_view path;                   // from the first "/", "?" or "#" after the host, as written
  std::string_view path_only;              // the path before its first "?" or "#"
  std::vector<std::string_view> segments;  // the non-empty pieces of path_only
};

// None unless the text, lower-cased, begins with "https://" or "http://".
// Views point into the text.
std::optional<LinkParts> split_link(std::string_view text);

using models::ascii_lower;
bool ascii_iequals(std::string_view a, std::string_view b);
bool ascii_istarts_with(std::string_view text, std::string_view prefix);

// Exactly 11 characters from A-Z, a-z, 0-9, "-" and "_".
bool is_video_service_id(std::string_view text);
// 1 to 128 characters from the same set.
bool is_embed_token(std::string_view text);
// 1 to 32 decimal digits.
bool is_numeric_id(std::string_view text);

// The text without the characters " ' < > and `.
std::string strip_markup_chars(std::string_view text);

// The text up to (not including) the first of the given characters.
std::string_view cut_at_any(std::string_view text, std::string_view stops);

}  // namespace tavik::link_embeds
