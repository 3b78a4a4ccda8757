#pragma once
// The emoji grid of the picker's emoji tab, worked out from the search text,
// the chosen category and the use counts. Pure functions over the built-in
// catalogue; main thread only (the names are lower-cased once, on first use).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "src/ui/emoji_catalog/emoji_catalog.h"
#include "src/ui/state/user_content/emoji_usage.h"

namespace tavik::gif_picker {

inline constexpr std::size_t kMaxSearchResults = 200;
inline constexpr std::size_t kMostUsedCount = 11;
inline constexpr std::uint32_t kMostUsedCategory = 0;

using EmojiList = std::vector<emoji_catalog::EmojiEntry>;

// The entries whose short name, lower-cased, holds the query trimmed and
// lower-cased (full Unicode case mapping), in catalogue order, at most 200;
// empty for a blank query. Names only: a code matches nothing.
EmojiList search_emoji(std::string_view query);

// The "Most used" row: the counted glyphs of the catalogue by count, highest
// first, ties in catalogue order, at most 11; the first 11 "Smileys" when
// nothing counted is in the catalogue.
EmojiList most_used_emoji(const user_content::EmojiUsage& usage);

// What the grid shows: the search while `query` is not empty (a query of
// spaces included), else category 1 to 11, else (0) the "Most used" row; a
// category above 11 shows nothing.
EmojiList emoji_list(std::string_view query, std::uint32_t category, const user_content::EmojiUsage& usage);

}  // namespace tavik::gif_picker
