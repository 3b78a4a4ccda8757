#pragma once
// The card catalogue compiled into the program: a header line, then one
// line per card, "|"-separated:
//   name|rarity|rarity_color|acquisition|gold_per_hour|owned_qty|sprite_url
// A card's id is its 1-based data-line number.

#include <string_view>

namespace tavik::brainrot_catalog {

extern const std::string_view BRAINROT_CATALOG_TABLE;

}  // namespace tavik::brainrot_catalog
