/*
 * Looks up a card's name and rarity by scanning the catalog text line by line on each call; the
 * results are views, not copies.
 */
#include "src/ui/brainrot_catalog/card_fields.h"

#include <cstddef>

#include "src/ui/brainrot_catalog/catalog_table.h"

namespace tavik::brainrot_catalog {

namespace {

// Field `index` (0-based, "|"-separated) of data line `id`; empty when absent.
std::string_view field_of(std::int64_t id, std::size_t index) {
  if (id < 1) return {};
  std::string_view table = BRAINROT_CATALOG_TABLE;
  for (std::int64_t line = 0; line <= id; ++line) {  // line 0 is the header
    const auto newline = table.find('\n');
    if (line == id) {
      std::string_view text = table.substr(0, newline);
      // Otherwise the last field of a line ending in CRLF would keep the '\r'.
      if (text.ends_with('\r')) text.remove_suffix(1);
      for (std::size_t i = 0; i < index; ++i) {
        const auto bar = text.find('|');
        if (bar == std::string_view::npos) return {};
        text.remove_prefix(bar + 1);
      }
      return text.substr(0, text.find('|'));
    }
    if (newline == std::string_view::npos) return {};
    table.remove_prefix(newline + 1);
  }
  return {};
}

}  // namespace

// An unknown id and a blank name field both give the default.
std::string_view card_name_or_default(std::int64_t id) {
  const std::string_view name = field_of(id, 0);
  return name.empty() ? std::string_view("Brainrot") : name;
}

std::string_view card_rarity(std::int64_t id) { return field_of(id, 1); }

}  // namespace tavik::brainrot_catalog
