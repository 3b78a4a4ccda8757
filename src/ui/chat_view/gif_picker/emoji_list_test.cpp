/*
 * Checks the emoji grid against the real catalogue, comparing entries mostly by code. The expected
 * fallback row is read from the catalogue itself, while a few literal codes pin the order. The
 * cases cover the most used row, then the name search, then the choice between search, category
 * and row.
 */
#include "src/ui/chat_view/gif_picker/emoji_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavik::gif_picker {
namespace {

std::vector<std::string> codes(const EmojiList& list) {
  std::vector<std::string> out;
  for (const auto& e : list) out.emplace_back(e.code);
  return out;
}

std::vector<std::string> first_smiley_codes() {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < kMostUsedCount; ++i)
    out.emplace_back(emoji_catalog::EMOJI_CATEGORIES[0].entries[i].code);
  return out;
}

TEST(MostUsed, CountsFirstThenCatalogueOrderElseTheFirstSmileys) {
  struct Case {
    const char* what;
    user_content::EmojiUsage usage;
    std::vector<std::string> row;
  };
  const Case cases[] = {
      {"empty", {}, first_smiley_codes()},
      {"ties in catalogue order", {{"👋", 3}, {"😀", 3}, {"🎃", 5}}, {"1F383", "1F600", "1F44B"}},
      {"only unknown glyphs", {{"x", 4}, {"😀\uFE0F", 2}}, first_smiley_codes()},
      {"zero counts are not counted", {{"😀", 0}}, first_smiley_codes()},
      {"a glyph with U+FE0F as the catalogue holds it", {{"☺️", 1}}, {"263A"}},
  };
  for (const Case& c : cases) EXPECT_EQ(codes(most_used_emoji(c.usage)), c.row) << c.what;
  // The fallback cases compare with a row taken from the same table the code reads, so these two
  // literals are what tie that row to known entries.
  EXPECT_EQ(first_smiley_codes()[0], "1F600");
  EXPECT_EQ(first_smiley_codes()[3], "1F601");

  // All counts tie at 1, so only the limit of 11 decides the size of the row.
  user_content::EmojiUsage many;
  for (const auto& e : emoji_catalog::EMOJI_CATEGORIES[1].entries) many[std::string(e.glyph)] = 1;
  EXPECT_EQ(most_used_emoji(many).size(), kMostUsedCount);
}

TEST(EmojiSearch, MatchesLowerCasedNamesOnly) {
  EXPECT_TRUE(search_emoji("").empty());
  EXPECT_TRUE(search_emoji("   ").empty());
  EXPECT_TRUE(search_emoji("1F600").empty()) << "codes are not searched";
  const EmojiList grin = search_emoji("grin");
  ASSERT_FALSE(grin.empty());
  EXPECT_EQ(grin.front().code, "1F600");

  // Trimmed and lower-cased, this searches for face, which each hit's name must then contain.
  const EmojiList face = search_emoji(" Face ");
  EXPECT_GT(face.size(), 100u);
  EXPECT_EQ(search_emoji("skin tone").size(), kMaxSearchResults) << "capped";
  for (const auto& e : face)
    EXPECT_NE(std::string(*emoji_catalog::emoji_name(e.code)).find("face"), std::string::npos);
  EXPECT_EQ(codes(face), codes(search_emoji("FACE")));
  EXPECT_FALSE(search_emoji("PIÑATA").empty()) << "full Unicode lower-casing";
}

TEST(EmojiList, QueryThenCategoryThenMostUsed) {
  const user_content::EmojiUsage usage{{"🎃", 1}};
  EXPECT_EQ(codes(emoji_list("", 0, usage)), std::vector<std::string>{"1F383"});
  // Category 3 reads index 2 of the table. Its first entry is not the 1F600 expected from the last
  // search below, which shows that a query overrides the category.
  EXPECT_EQ(emoji_list("", 3, usage).front().code, "1F435");
  EXPECT_TRUE(emoji_list("", 12, usage).empty());
  EXPECT_TRUE(emoji_list(" ", 3, usage).empty()) << "a query of spaces searches";
  EXPECT_EQ(emoji_list("grinning face", 3, usage).front().code, "1F600");
}

}  // namespace
}  // namespace tavik::gif_picker
