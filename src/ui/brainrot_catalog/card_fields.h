#pragma once
// One card's fields straight from the catalogue table by its id (its data
// line number), for code that holds only an id: a draw, a tile's rarity.

#include <cstdint>
#include <string_view>

namespace tavik::brainrot_catalog {

// The name field of data line `id`, or "Brainrot" when the id is below 1 or
// the line or its name does not exist.
std::string_view card_name_or_default(std::int64_t id);

// The rarity field of data line `id` ("OG", "Secret", ...), or "" when unknown.
std::string_view card_rarity(std::int64_t id);

}  // namespace tavik::brainrot_catalog
