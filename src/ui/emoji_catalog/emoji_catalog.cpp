/*
 * Serves the emoji catalogue from a generated constant table and turns typed emoji into picture
 * codes and paths. The rows lie in catalogue order, so each category is a span cut out of one
 * shared entry array by adding up the sizes before it. Name lookup instead searches a separate
 * index sorted by code, which leaves the catalogue order alone.
 */
#include "src/ui/emoji_catalog/emoji_catalog.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "src/models/utf8.h"

namespace tavik::emoji_catalog {

namespace {

// The row type the generated table below is written in, so it must be declared before the include.
struct EmojiRow {
  std::string_view code;
  std::string_view glyph;
  std::string_view name;
};

// Generated at build time from OpenMoji's data file (generate_table.py).
#include "src/ui/emoji_catalog/emoji_table.inc"

// One size per category; category_span indexes the sizes by category number.
static_assert(std::size(kCategorySizes) == kEmojiCategoryCount);

constexpr std::size_t kRowCount = std::size(kRows);

constexpr std::array<EmojiEntry, kRowCount> make_entries() {
  std::array<EmojiEntry, kRowCount> entries{};
  for (std::size_t i = 0; i < kRowCount; ++i) entries[i] = {kRows[i].code, kRows[i].glyph};
  return entries;
}

// The single array that all_emoji and every category span view, so it must keep static storage.
constexpr std::array<EmojiEntry, kRowCount> kEntries = make_entries();

// Category 2, for example, starts at kCategorySizes[0] + kCategorySizes[1].
constexpr std::span<const EmojiEntry> category_span(std::size_t index) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) start += kCategorySizes[i];
  return std::span<const EmojiEntry>(kEntries).subspan(start, kCategorySizes[index]);
}

// Row indexes ordered by code, for the name lookup.
const std::vector<std::size_t>& rows_by_code() {
  // Sorted on the first call and kept; it holds row numbers, not copies of rows.
  static const std::vector<std::size_t> order = [] {
    std::vector<std::size_t> rows(kRowCount);
    for (std::size_t i = 0; i < kRowCount; ++i) rows[i] = i;
    std::ranges::sort(rows, [](std::size_t a, std::size_t b) { return kRows[a].code < kRows[b].code; });
    return rows;
  }();
  return order;
}

}  // namespace

const std::array<EmojiCategory, kEmojiCategoryCount> EMOJI_CATEGORIES = {{
    {"Smileys", "1F600", category_span(0)},
    {"People", "1F44B", category_span(1)},
    {"Animals", "1F436", category_span(2)},
    {"Food", "1F355", category_span(3)},
    {"Activities", "26BD", category_span(4)},
    {"Travel", "2708", category_span(5)},
    {"Objects", "1F4A1", category_span(6)},
    {"Symbols", "2714", category_span(7)},
    {"Flags", "1F6A9", category_span(8)},
    {"Unicode Extras", "1F9E7", category_span(9)},
    {"OpenMoji Extras", "1FAAA", category_span(10)},
}};

std::span<const EmojiEntry> all_emoji() { return kEntries; }

std::optional<std::string_view> emoji_name(std::string_view code) {
  const auto& rows = rows_by_code();
  auto it = std::ranges::lower_bound(rows, code, {}, [](std::size_t row) { return kRows[row].code; });
  // lower_bound gives the first code not below the wanted one, which may be a different code or
  // the end.
  if (it == rows.end() || kRows[*it].code != code) return std::nullopt;
  return kRows[*it].name;
}

std::string emoji_picture_code(std::string_view glyph) {
  std::string code;
  while (!glyph.empty()) {
    const auto decoded = models::decode_first_char(glyph);
    if (!decoded) {
      // Dropping one byte always makes progress, so malformed text cannot stall the loop.
      glyph.remove_prefix(1);
      continue;
    }
    glyph.remove_prefix(decoded->length);
    // Skipped before the separator is added, so "#", U+FE0F, U+20E3 gives "0023-20E3" with no
    // doubled "-".
    if (decoded->code_point == 0xFE0F) continue;
    if (!code.empty()) code += '-';
    code += fmt::format("{:04X}", static_cast<std::uint32_t>(decoded->code_point));
  }
  return code;
}

std::string emoji_picture_src(std::string_view code) {
  std::string src = "/assets/openmoji/";
  src.append(code);
  src.append(".png");
  return src;
}

}  // namespace tavik::emoji_catalog
