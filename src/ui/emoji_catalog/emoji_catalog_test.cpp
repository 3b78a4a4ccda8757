/*
 * Checks the built-in emoji table and the functions that read it. Exact codes and names are pinned
 * for chosen entries, while walks over the whole catalogue check that codes and glyphs are unique,
 * that every entry has a name and that the categories cover the table without gaps. The last test
 * covers the conversion of typed text, which does not consult the table.
 */
#include "src/ui/emoji_catalog/emoji_catalog.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace tavik::emoji_catalog {
namespace {

// The rejected spellings each differ from a real code by one thing, such as letter case or a
// leading space, so a lookup that normalised its input would fail here.
TEST(EmojiName, MatchesCodesExactly) {
  struct Case {
    std::string_view code;
    std::optional<std::string_view> name;
  };
  const Case cases[] = {
      {"1F600", "grinning face"},
      {"1f600", std::nullopt},       // no case folding
      {"1F600-FE0F", std::nullopt},  // codes never carry FE0F
      {" 1F600", std::nullopt},      // no trimming
      {"263A", "smiling face"},      // its glyph ends in U+FE0F
      {"1F44B-1F3FB", "waving hand: light skin tone"},
      {"1F44C", "OK hand"},
      {"1F1FA-1F1F8", "flag: United States"},
      {"1F550", "one o\u2019clock"},
      {"E000", "goldfish"},  // the set's own name for its private-use symbols
      {"E269", "link"},
      {"1F517", "link"},  // names may repeat
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(emoji_name(c.code), c.name) << c.code;
}

TEST(EmojiCatalogue, CategoriesOpenAndCloseWithTheirEmojiAndShowAnIconOfTheirOwn) {
  struct Row {
    std::string_view name, icon, first, last;  // an empty last: the data set's newer emoji may close it
  };
  const Row rows[] = {
      {"Smileys", "1F600", "1F600", "1F4A4"},
      {"People", "1F44B", "1F44B", "1F9B2"},
      {"Animals", "1F436", "1F435", ""},
      {"Food", "1F355", "1F347", "1F3FA"},
      {"Activities", "26BD", "1F383", "1FAA2"},
      {"Travel", "2708", "1F30D", "1F30A"},
      {"Objects", "1F4A1", "1F453", "1FAAA"},
      {"Symbols", "2714", "1F3E7", "1F532"},
      {"Flags", "1F6A9", "1F3C1", "1F3F4-E0067-E0062-E0077-E006C-E0073-E007F"},
      {"Unicode Extras", "1F9E7", "1FAD9-200D-1F7E5", "2BEB"},
      {"OpenMoji Extras", "1FAAA", "E000", "E269"},
  };
  // Keeps the expectations in step with the catalogue, as the loop below indexes both with the
  // same number.
  static_assert(std::size(rows) == kEmojiCategoryCount);
  std::set<std::string_view> codes;
  std::size_t total = 0;
  // Collected first because an icon may belong to another category: "1F9E7" stands for the Unicode
  // Extras but is not expected as their first or last entry.
  for (const EmojiEntry& e : all_emoji()) codes.insert(e.code);
  for (std::size_t i = 0; i < kEmojiCategoryCount; ++i) {
    const EmojiCategory& category = EMOJI_CATEGORIES[i];
    EXPECT_EQ(category.name, rows[i].name);
    EXPECT_EQ(category.icon_code, rows[i].icon);
    // Must stop the test, since front() and back() on an empty span are undefined.
    ASSERT_FALSE(category.entries.empty()) << category.name;
    EXPECT_EQ(category.entries.front().code, rows[i].first) << category.name;
    if (!rows[i].last.empty()) EXPECT_EQ(category.entries.back().code, rows[i].last) << category.name;
    EXPECT_TRUE(codes.contains(category.icon_code)) << category.icon_code;
    // `total` holds the sizes of the categories already passed, so this category must begin
    // exactly where the previous one ended; the sum after the loop shows that the last one reaches
    // the end of the table.
    EXPECT_EQ(category.entries.data(), all_emoji().data() + total) << "categories follow each other";
    total += category.entries.size();
  }
  EXPECT_EQ(total, all_emoji().size());
  EXPECT_EQ(codes.size(), all_emoji().size()) << "codes are unique";
  EXPECT_EQ(EMOJI_CATEGORIES[0].entries[1].code, "1F603");
  EXPECT_EQ(EMOJI_CATEGORIES[1].entries[1].code, "1F44B-1F3FB") << "skin tones follow their base";
  // Lower bounds only, so entries can be added to the data set without changing the test.
  EXPECT_GE(EMOJI_CATEGORIES[9].entries.size(), 100u);
  EXPECT_GE(EMOJI_CATEGORIES[10].entries.size(), 300u);
}

TEST(EmojiCatalogue, EveryEntryHasANameAndAGlyphOfItsCodePoints) {
  std::set<std::string_view> glyphs;
  for (const EmojiEntry& e : all_emoji()) {
    // Looking up every code also exercises the sorted index from end to end; a misplaced row would
    // make some search miss.
    EXPECT_TRUE(emoji_name(e.code).has_value()) << e.code;
    EXPECT_FALSE(e.glyph.empty()) << e.code;
    glyphs.insert(e.glyph);
  }
  EXPECT_EQ(glyphs.size(), all_emoji().size()) << "glyphs are unique";
  EXPECT_EQ(emoji_picture_src("1F44B-1F3FB"), "/assets/openmoji/1F44B-1F3FB.png");
}

TEST(EmojiCatalog, PictureCodeOfATypedEmoji) {
  // Each pair is the typed text, then its code. In the stray byte case "a" gives "0061", 0xFF is
  // dropped without leaving a separator, and the fire emoji follows after a single "-".
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\u2764\uFE0F", "2764"},                 // the variation selector is left out
      {"\U0001F44D\U0001F3FD", "1F44D-1F3FD"},  // a skin tone joins with "-"
      {"\U0001F44D", "1F44D"},
      {"\u00A9", "00A9"},  // four digits at least, as the picture files are named
      {"#\uFE0F\u20E3", "0023-20E3"},
      {"a\xFF\U0001F525", "0061-1F525"},  // a stray byte is skipped
      {"", ""},
  };
  for (const auto& [glyph, code] : cases) EXPECT_EQ(emoji_picture_code(glyph), code) << code;
}

}  // namespace
}  // namespace tavik::emoji_catalog
