/*
 * Pins the compiled-in card table and the rules that turn its lines into entries. The first test
 * reads the real table through parse_brainrot_catalog, the second feeds a small hand-made table to
 * detail::parse_catalog_text to reach the edge cases, and the last looks up names and rarities by
 * id. The expected values are tied to the table's contents, so an edit to the table has to be
 * matched here.
 */
#include "src/ui/brainrot_catalog/catalog.h"

#include <gtest/gtest.h>

#include "src/ui/brainrot_catalog/card_fields.h"
#include "src/ui/brainrot_catalog/catalog_table.h"

namespace tavik::brainrot_catalog {
namespace {

TEST(BrainrotCatalog, TableHoldsEveryCardInIdOrder) {
  // The exact byte count catches a character lost or added in a line that the checks on single
  // cards below do not look at.
  EXPECT_EQ(BRAINROT_CATALOG_TABLE.size(), 39'075u);
  EXPECT_TRUE(BRAINROT_CATALOG_TABLE.starts_with(
      "name|rarity|rarity_color|acquisition|gold_per_hour|owned_qty|sprite_url\n"));
  const auto cards = parse_brainrot_catalog({}, {});
  ASSERT_EQ(cards.size(), 465u);
  EXPECT_EQ(cards[0].name, "Planet Head Gunner");
  EXPECT_EQ(cards[0].id, 1u);
  EXPECT_EQ(cards[0].gold_per_hour, 50u);
  EXPECT_EQ(cards[0].sprite_url, "/assets/brainrots/app-chibi-001.webp");
  EXPECT_EQ(cards[14].name, "Mech Butterfly Bot");
  EXPECT_EQ(cards[14].gold_per_hour, 10u);
  EXPECT_EQ(cards[464].name, "Taxi Cab Bot");
  EXPECT_EQ(cards[464].sprite_url, "/assets/brainrots/app-chibi-465.webp");
  for (const auto& card : cards) {
    EXPECT_EQ(card.quantity, 0u);
    EXPECT_FALSE(card.golden);
    EXPECT_EQ(card.colour, "#3A3D44");
    if (card.id > 15) EXPECT_EQ(card.gold_per_hour, 1u) << card.name;
  }
}

TEST(BrainrotCatalog, JoinsHoldingsAndKeepsIdsOfRejectedLines) {
  const std::string_view table =
      "header\n"
      "A|OG|#AF52DE|Lootbox|50|10|/a.webp\r\n"
      "B|Common|#1F1F1F|Lootbox|x|10|/b.webp\n"  // gold is no number: no entry
      "C|Common|#1F1F1F|Lootbox|+3|10\n"         // no sprite: the default
      "D|Common\n"
      "E|Common|#1F1F1F|Lootbox|1|10|/e.webp|extra";
  // Card 1 gets 3 + 2 = 5 copies. Card 3 would reach 4294967295 + 1, which wraps to 0 in 32 bits,
  // so the sum stays at the maximum. Holding 99 matches no line and adds no entry.
  const auto cards = detail::parse_catalog_text(table, {{1, 3}, {3, 4294967295u}, {99, 1}}, {{1, 2}, {3, 1}});
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0].id, 1u);
  EXPECT_EQ(cards[0].quantity, 5u);
  EXPECT_TRUE(cards[0].golden);
  EXPECT_EQ(cards[0].badge, "GOLD");
  EXPECT_EQ(cards[0].colour, "#FFC107");
  EXPECT_EQ(cards[0].sprite_url, "/a.webp");
  EXPECT_EQ(cards[1].name, "C");
  EXPECT_EQ(cards[1].id, 3u);
  EXPECT_EQ(cards[1].gold_per_hour, 3u);
  EXPECT_EQ(cards[1].quantity, 4294967295u);  // saturated
  EXPECT_EQ(cards[1].sprite_url, kDefaultSpriteUrl);
  EXPECT_EQ(cards[2].id, 5u);
  EXPECT_EQ(cards[2].sprite_url, "/e.webp");
}

}  // namespace
}  // namespace tavik::brainrot_catalog

namespace tavik::brainrot_catalog {
namespace {

TEST(BrainrotCardFields, NamesAndRaritiesByIdWithTheFallbackName) {
  EXPECT_EQ(card_name_or_default(1), "Planet Head Gunner");
  EXPECT_EQ(card_name_or_default(3), "Frog Popcorn Cannon");
  EXPECT_EQ(card_name_or_default(465), "Taxi Cab Bot");
  EXPECT_EQ(card_name_or_default(0), "Brainrot");
  EXPECT_EQ(card_name_or_default(466), "Brainrot");
  EXPECT_EQ(card_name_or_default(-4), "Brainrot");
  EXPECT_EQ(card_rarity(1), "OG");
  EXPECT_EQ(card_rarity(6), "Secret");
  EXPECT_EQ(card_rarity(466), "");
}

}  // namespace
}  // namespace tavik::brainrot_catalog
