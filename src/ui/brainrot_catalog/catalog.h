#pragma once
// Card records parsed from the catalogue table and joined with the user's
// holdings.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavik::brainrot_catalog {

// Card id to the number of copies held; an absent id counts 0.
using CardHoldings = std::unordered_map<std::int32_t, std::uint32_t>;

struct BrainrotCatalogEntry {
  std::string_view name;   // borrowed from the table, as is sprite_url
  std::string_view badge;  // "GOLD" for a golden entry
  std::string_view colour;
  std::string_view acquisition;
  std::string_view sprite_url;
  std::uint64_t gold_per_hour = 0;
  std::uint32_t id = 0;
  std::uint32_t quantity = 0;  // normal and golden copies together
  bool golden = false;         // some copies are golden
};

// How an entry with golden copies and one without are marked.
inline constexpr std::string_view kGoldenBadge = "GOLD";
inline constexpr std::string_view kGoldenColour = "#FFC107";
inline constexpr std::string_view kPlainColour = "#3A3D44";

inline constexpr std::string_view kDefaultSpriteUrl = "/assets/brainrots/app-chibi-001.webp";

// One entry per accepted line, in id order. A line with fewer than six
// fields, or whose gold_per_hour or owned_qty is no unsigned number, gives no
// entry but still takes its id.
std::vector<BrainrotCatalogEntry> parse_brainrot_catalog(const CardHoldings& ownership,
                                                         const CardHoldings& golden);

namespace detail {
// The same parse over any table text.
std::vector<BrainrotCatalogEntry> parse_catalog_text(std::string_view table, const CardHoldings& ownership,
                                                     const CardHoldings& golden);
}  // namespace detail

}  // namespace tavik::brainrot_catalog
