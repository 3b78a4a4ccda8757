/*
 * Checks the chips against whatever the catalogue holds at run time, so expected names, colours
 * and rates are taken from its entries instead of being fixed here. Each test starts from a fresh
 * account.
 */
#include "src/ui/contact_card/friend_state/card_chips.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/state/economy/card_holdings.h"

namespace tavik::friend_state {
namespace {

constexpr const char* kPeer = "tavikaccountid9";

class CardChips : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(CardChips, RarerCardsFirstThenByNameWithAGoldChipForGoldenCopies) {
  const auto catalogue = economy::brainrot_cards_with_ownership();
  ASSERT_GE(catalogue.size(), 3u);
  // Two cards of different rates and one the catalogue does not know.
  auto low = catalogue.front();
  auto high = catalogue.front();
  for (const auto& entry : catalogue) {
    if (entry.gold_per_hour < low.gold_per_hour) low = entry;
    if (entry.gold_per_hour > high.gold_per_hour) high = entry;
  }
  // With equal rates the expected order would depend on the names, so the test stops here if the
  // catalogue has a single rate.
  ASSERT_LT(low.gold_per_hour, high.gold_per_hour);
  // The low card has 2 normal and 1 golden copies and gives two chips, the high card has 3 golden
  // ones and gives a single GOLD chip. The unknown id and the entry with zero copies give none.
  const CardOwnership ownership{
      {kPeer, {{low.id, 2, 1}, {high.id, 0, 3}, {999'999, 1, 1}, {catalogue[1].id, 0, 0}}}};

  const std::vector<CardChip> expected{
      {std::string(high.name), "GOLD", std::string(high.colour), "#FFC107", high.gold_per_hour},
      {std::string(low.name), std::string(low.name), std::string(low.colour), "#3A3D44", low.gold_per_hour},
      {std::string(low.name), "GOLD", std::string(low.colour), "#FFC107", low.gold_per_hour},
  };
  EXPECT_EQ(owned_card_chips(ownership, kPeer), expected);
  EXPECT_TRUE(owned_card_chips(ownership, "").empty());
  EXPECT_TRUE(owned_card_chips(ownership, "tavikaccountid8").empty());
}

TEST_F(CardChips, EqualRanksAreSortedByName) {
  const auto catalogue = economy::brainrot_cards_with_ownership();
  // Two distinct cards with one rate, when the catalogue has such a pair.
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    for (std::size_t j = i + 1; j < catalogue.size(); ++j) {
      const auto& a = catalogue[i];
      const auto& b = catalogue[j];
      // A pair with the same name is passed over too, since the strict comparison below could not
      // hold for it.
      if (a.gold_per_hour != b.gold_per_hour || a.name == b.name) continue;
      // The holdings are listed against catalogue order, and with equal ranks only the name
      // comparison may decide the result.
      const auto chips = owned_card_chips({{kPeer, {{b.id, 1, 0}, {a.id, 1, 0}}}}, kPeer);
      ASSERT_EQ(chips.size(), 2u);
      EXPECT_LT(chips[0].name, chips[1].name);
      return;
    }
  }
  GTEST_SKIP() << "no two cards share a rate";
}

}  // namespace
}  // namespace tavik::friend_state
