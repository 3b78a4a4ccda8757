/*
 * Turns bar-separated table text into card entries in one pass, joining each line with two
 * holdings maps by its line number. The public function feeds the built-in table to the detail
 * parser, which accepts any text. Lines are cut off the front of a view, so no text is copied.
 */
#include "src/ui/brainrot_catalog/catalog.h"

#include <limits>

#include "src/models/decimal.h"
#include "src/ui/brainrot_catalog/catalog_table.h"

namespace tavik::brainrot_catalog {

namespace {

// Keeps empty fields: "a||b" gives three, and an empty line gives one empty field.
std::vector<std::string_view> split_bars(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const auto bar = line.find('|');
    fields.push_back(line.substr(0, bar));
    if (bar == std::string_view::npos) return fields;
    line.remove_prefix(bar + 1);
  }
}

std::uint32_t held(const CardHoldings& holdings, std::uint32_t id) {
  // Map keys are signed, so an id above 2147483647 can match no key and counts as zero instead of
  // being cast to a negative one.
  if (id > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) return 0;
  auto it = holdings.find(static_cast<std::int32_t>(id));
  return it == holdings.end() ? 0 : it->second;
}

}  // namespace

namespace detail {

// The entries' names and sprite paths point into table, so its text must outlive them.
std::vector<BrainrotCatalogEntry> parse_catalog_text(std::string_view table, const CardHoldings& ownership,
                                                     const CardHoldings& golden) {
  std::vector<BrainrotCatalogEntry> entries;
  bool header = true;
  std::uint32_t id = 0;
  while (!table.empty()) {
    const auto newline = table.find('\n');
    std::string_view line = table.substr(0, newline);
    table.remove_prefix(newline == std::string_view::npos ? table.size() : newline + 1);
    // Without this, a CRLF file would leave a carriage return on the last field.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (header) {
      header = false;
      continue;
    }
    ++id;
    const std::vector<std::string_view> fields = split_bars(line);
    if (fields.size() < 6) continue;
    auto gold_per_hour = models::parse_u64(fields[4]);
    auto owned_qty = models::parse_u64(fields[5]);
    // The table's owned_qty only decides whether the line is accepted; quantity comes from the
    // holdings.
    if (!gold_per_hour || !owned_qty || *owned_qty > std::numeric_limits<std::uint32_t>::max()) continue;

    const std::uint32_t owned = held(ownership, id);
    const std::uint32_t gold = held(golden, id);
    BrainrotCatalogEntry entry;
    entry.name = fields[0];
    entry.golden = gold > 0;
    entry.badge = entry.golden ? kGoldenBadge : std::string_view();
    entry.colour = entry.golden ? kGoldenColour : kPlainColour;
    entry.acquisition = "Lootbox";
    // The default covers a line of exactly six fields; a seventh field that is empty stays empty.
    entry.sprite_url = fields.size() > 6 ? fields[6] : kDefaultSpriteUrl;
    entry.gold_per_hour = *gold_per_hour;
    entry.id = id;
    // Saturates: a count near the limit must not wrap to a small number.
    entry.quantity = owned > std::numeric_limits<std::uint32_t>::max() - gold
                         ? std::numeric_limits<std::uint32_t>::max()
                         : owned + gold;
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace detail

std::vector<BrainrotCatalogEntry> parse_brainrot_catalog(const CardHoldings& ownership,
                                                         const CardHoldings& golden) {
  return detail::parse_catalog_text(BRAINROT_CATALOG_TABLE, ownership, golden);
}

}  // namespace tavik::brainrot_catalog
