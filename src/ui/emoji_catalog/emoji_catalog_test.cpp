#include "src/ui/emoji_catalog/emoji_catalog.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace tavik::emoji_catalog {
namespace {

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
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(emoji_name(c.code), c.name) << c.code;
}

TEST(EmojiCatalogue, CategoriesOpenWithTheirFirstEmojiAndShowAnIconOfTheirOwn) {
  const std::string_view names[] = {"Smileys",    "People",         "Animals",        "Food",
                                    "Activities", "Travel",         "Objects",        "Symbols",
                                    "Flags",      "Unicode Extras", "OpenMoji Extras"};
  const std::string_view first[] = {"1F600", "1F44B", "1F435", "1F347", "1F383",
                                    "1F30D", "1F453", "1F3E7", "1F3C1"};
  std::set<std::string_view> codes;
  for (const EmojiEntry& e : all_emoji()) codes.insert(e.code);
  for (std::size_t i = 0; i < kEmojiCategoryCount; ++i) {
    const EmojiCategory& category = EMOJI_CATEGORIES[i];
    EXPECT_EQ(category.name, names[i]);
    if (i < std::size(first)) {
      ASSERT_FALSE(category.entries.empty()) << category.name;
      EXPECT_EQ(category.entries.front().code, first[i]);
      EXPECT_TRUE(codes.contains(category.icon_code)) << category.icon_code;
    }
  }
  EXPECT_EQ(codes.size(), all_emoji().size()) << "codes are unique";
  EXPECT_EQ(EMOJI_CATEGORIES[0].entries[1].code, "1F603");
}

TEST(EmojiCatalogue, EveryEntryHasANameAndAGlyphOfItsCodePoints) {
  std::set<std::string_view> glyphs;
  for (const EmojiEntry& e : all_emoji()) {
    EXPECT_TRUE(emoji_name(e.code).has_value()) << e.code;
    EXPECT_FALSE(e.glyph.empty()) << e.code;
    glyphs.insert(e.glyph);
  }
  EXPECT_EQ(glyphs.size(), all_emoji().size()) << "glyphs are unique";
  EXPECT_EQ(emoji_picture_src("1F44B-1F3FB"), "/assets/openmoji/1F44B-1F3FB.png");
}

TEST(EmojiCatalog, PictureCodeOfATypedEmoji) {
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
