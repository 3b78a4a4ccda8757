#pragma once
// Gift notices: "You gifted " recipient " " card name " Brainrot" ..., where
// the card names are those of the card catalogue.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::body_markers {

struct MentionTarget {
  std::string_view name;  // borrowed from the catalogue, which lives for the program
  std::uint64_t gold_per_hour = 0;
};

// The catalogue card whose name occurs in the text; of several, the first in
// catalogue order unless a later one has a longer name.
std::optional<MentionTarget> resolve_mention_target(std::string_view text);

// The catalogue card named in the text as name + " Brainrot": the longest
// such name (so "Golden X Brainrot" is Golden X, not X); none when the text
// has no "Brainrot". A view into the catalogue.
std::optional<std::string_view> gifted_card_name(std::string_view text);

// The recipient of a gift notice: the trimmed text between "You gifted " and
// the next " " + card name + " Brainrot"; none when either is missing or the
// recipient is blank.
std::optional<std::string> extract_marker_field(std::string_view text, std::string_view card_name);

// The text contains both "Brainrot" and "You gifted ", anywhere.
bool is_gift_notice_text(std::string_view text);

struct CatalogueLine {
  std::string_view name;
  std::string_view sprite_url;
};

// A line of the card catalogue: the first "|"-field is the name and must not
// be empty; the seventh is the picture path, a default one when the line has
// fewer fields. Views into the line.
std::optional<CatalogueLine> parse_card_catalogue_line(std::string_view line);

}  // namespace tavik::body_markers
