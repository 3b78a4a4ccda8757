/*
 * Joins one account's holdings to the catalogue by card id and turns each match into at most two
 * chips, one for normal and one for golden copies. The catalogue supplies name, colour and rank;
 * the holdings only decide which chips appear, so five copies look like one.
 */
#include "src/ui/contact_card/friend_state/card_chips.h"

#include <algorithm>

#include "src/ui/state/economy/card_holdings.h"

namespace tavik::friend_state {

std::vector<CardChip> owned_card_chips(const CardOwnership& ownership, std::string_view account_id) {
  std::vector<CardChip> chips;
  auto owned = ownership.find(std::string(account_id));
  if (account_id.empty() || owned == ownership.end()) return chips;
  const auto catalogue = economy::brainrot_cards_with_ownership();
  for (const OwnedCard& card : owned->second) {
    auto entry = std::ranges::find_if(catalogue, [&](const auto& e) { return e.id == card.card_id; });
    if (entry == catalogue.end()) continue;
    CardChip chip{.name = std::string(entry->name),
                  .label = std::string(entry->name),
                  .colour = std::string(entry->colour),
                  .background = std::string(kCardChipBackground),
                  .rank = entry->gold_per_hour};
    // Pushed as a copy, because the same chip is relabelled below for the golden copies.
    if (card.normal >= 1) chips.push_back(chip);
    if (card.gold >= 1) {
      chip.label = "GOLD";
      chip.background = std::string(kGoldChipBackground);
      chips.push_back(std::move(chip));
    }
  }
  // Both chips of one card tie on rank and name, so it is the stable sort that keeps the normal
  // chip ahead of its GOLD one.
  std::ranges::stable_sort(chips, [](const CardChip& a, const CardChip& b) {
    if (a.rank != b.rank) return a.rank > b.rank;
    return a.name < b.name;
  });
  return chips;
}

}  // namespace tavik::friend_state
