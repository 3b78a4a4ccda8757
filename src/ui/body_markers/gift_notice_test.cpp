/*
 * Runs the gift helpers against the real card catalogue, so the expected names and rates depend on
 * its entries and have to change with them. It also checks the message label put together from
 * giver, recipient and card.
 */
#include "src/ui/body_markers/gift_notice.h"

#include <gtest/gtest.h>

#include <string>

#include "src/ui/body_markers/preview.h"

namespace tavik::body_markers {
namespace {

// Length decides before order: "Robot Pianist" has 13 characters and "Frog Popcorn Cannon" 19, so
// the later card replaces the earlier one. Equal lengths are not covered here.
TEST(GiftNotice, ResolvesTheLongestCardNameInTheText) {
  // "Robot Pianist" (card 5) comes first; "Frog Popcorn Cannon" is longer.
  auto target = resolve_mention_target("Robot Pianist and Frog Popcorn Cannon");
  // An ASSERT, because the lines below dereference the target and must not run without one.
  ASSERT_TRUE(target);
  EXPECT_EQ(target->name, "Frog Popcorn Cannon");
  EXPECT_EQ(target->gold_per_hour, 35u);
  // "Theater Stage Ghosts" holds "Theater Stage Ghost", a card listed earlier.
  EXPECT_EQ(resolve_mention_target("a Theater Stage Ghosts Brainrot")->name, "Theater Stage Ghosts");
  EXPECT_EQ(resolve_mention_target("Taxi Cab Bot")->gold_per_hour, 1u);
  EXPECT_FALSE(resolve_mention_target("no card here"));
  EXPECT_FALSE(resolve_mention_target(""));
}

// The recipient loses its outer blanks but keeps the one inside "Bob Smith", and the opening may
// stand in mid-text. In the fourth row the card name follows the opening directly, which leaves
// nobody to name.
TEST(GiftNotice, RecipientAndNoticeTests) {
  struct Case {
    std::string text, card;
    std::optional<std::string> recipient;
  } cases[] = {
      {"You gifted Bob Robot Pianist Brainrot!", "Robot Pianist", "Bob"},
      {"You gifted  Bob Smith  Robot Pianist Brainrot", "Robot Pianist", "Bob Smith"},
      {"Yay. You gifted Bob Robot Pianist Brainrot", "Robot Pianist", "Bob"},
      {"You gifted Robot Pianist Brainrot", "Robot Pianist", std::nullopt},
      {"You gifted Bob Robot Pianist", "Robot Pianist", std::nullopt},
      {"Bob Robot Pianist Brainrot", "Robot Pianist", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(extract_marker_field(c.text, c.card), c.recipient) << c.text;

  // The two phrases may come in either order, but their letter case must match.
  EXPECT_TRUE(is_gift_notice_text("Brainrot! You gifted Bob"));
  EXPECT_FALSE(is_gift_notice_text("You gifted Bob a cake"));
  EXPECT_FALSE(is_gift_notice_text("you gifted Bob a Brainrot"));
}

// The full label needs all three parts. A missing or blank giver, a text without a known card, and
// a notice without a recipient each fall back to the bare "🎁 Brainrot".
TEST(GiftNotice, LabelNamesGiverRecipientAndCard) {
  EXPECT_EQ(message_body_label("You gifted Bob Robot Pianist Brainrot", "Ann"),
            "🎁 Ann give to Bob Robot Pianist");
  EXPECT_EQ(message_body_label("You gifted Bob Robot Pianist Brainrot", std::nullopt), "🎁 Brainrot");
  EXPECT_EQ(message_body_label("You gifted Bob Robot Pianist Brainrot", " "), "🎁 Brainrot");
  EXPECT_EQ(message_body_label("You gifted Bob a Brainrot", "Ann"), "🎁 Brainrot");
  EXPECT_EQ(message_body_label("You gifted Robot Pianist Brainrot", "Ann"), "🎁 Brainrot");
}

TEST(GiftNotice, CatalogueLine) {
  auto line = parse_card_catalogue_line("A|OG|#AF52DE|Lootbox|50|10|/a.webp|x");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->name, "A");
  EXPECT_EQ(line->sprite_url, "/a.webp");
  EXPECT_EQ(parse_card_catalogue_line("A|OG")->sprite_url, "/assets/brainrots/app-chibi-001.webp");
  // Six bars make seven fields, the last one empty. An empty picture path is kept as written; only
  // a missing field gets the default, as in the row above.
  EXPECT_EQ(parse_card_catalogue_line("A|OG|||||")->sprite_url, "");
  EXPECT_FALSE(parse_card_catalogue_line("|OG|#AF52DE|Lootbox|50|10|/a.webp"));
  EXPECT_FALSE(parse_card_catalogue_line(""));
}

}  // namespace
}  // namespace tavik::body_markers
