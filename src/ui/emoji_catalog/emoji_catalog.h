#pragma once
// The emoji the picker offers: eleven categories in a fixed order, each
// entry with its picture code and its glyph, and the short name of every
// entry. Built into the program; nothing here changes at run time.
//
// A code is the emoji's code points in upper-case hexadecimal, at least four
// digits each, joined by "-", with every U+FE0F left out ("1F600",
// "1F44B-1F3FB"); codes are unique. The glyph is the text the picker inserts
// (it may carry U+FE0F). Catalogue order is the categories in order, each
// category's entries in order.
//
// The table is built from OpenMoji's data set (its groups, codes, order and
// names); the two last categories ("Unicode Extras", "OpenMoji Extras") hold
// the set's own sequences and private-use symbols. The pictures are OpenMoji's
// artwork.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavik::emoji_catalog {

struct EmojiEntry {
  std::string_view code;
  std::string_view glyph;
  bool operator==(const EmojiEntry&) const = default;
};

struct EmojiCategory {
  std::string_view name;
  std::string_view icon_code;  // the entry whose picture stands for the category
  std::span<const EmojiEntry> entries;
};

inline constexpr std::size_t kEmojiCategoryCount = 11;

// The categories in the picker's order: "Smileys", "People", "Animals",
// "Food", "Activities", "Travel", "Objects", "Symbols", "Flags",
// "Unicode Extras", "OpenMoji Extras".
extern const std::array<EmojiCategory, kEmojiCategoryCount> EMOJI_CATEGORIES;

// Every entry in catalogue order.
std::span<const EmojiEntry> all_emoji();

// The short name of the entry whose code equals `code` byte for byte (no
// trimming, no case folding, no U+FE0F removal); none for any other text.
// Does not allocate.
std::optional<std::string_view> emoji_name(std::string_view code);

// The picture of a code, as the page loads it: "/assets/openmoji/<code>.png".
std::string emoji_picture_src(std::string_view code);

// The picture code of an emoji as typed: its code points without U+FE0F,
// each in upper-case hexadecimal of four digits at least, joined by "-"
// ("❤️" gives "2764", "©" gives "00A9"). A byte
// that starts no well-formed character is left out.
std::string emoji_picture_code(std::string_view glyph);

}  // namespace tavik::emoji_catalog
