#pragma once
// The chips of the collectible cards an account owns, as its contact card
// shows them. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::friend_state {

struct OwnedCard {
  std::uint32_t card_id = 0;
  std::uint32_t normal = 0;  // copies
  std::uint32_t gold = 0;    // golden copies
};

// Account id -> the cards it owns, as the card fetched them.
using CardOwnership = std::map<std::string, std::vector<OwnedCard>>;

inline constexpr std::string_view kCardChipBackground = "#3A3D44";
inline constexpr std::string_view kGoldChipBackground = "#FFC107";

struct CardChip {
  std::string name;    // the card's name
  std::string label;   // the name, or "GOLD" for the golden copies' chip
  std::string colour;  // the card's colour
  std::string background;
  std::uint64_t rank = 0;  // the card's gold per hour: a rarer card earns more
  bool operator==(const CardChip&) const = default;
};

// For each owned card the catalogue knows: a chip on kCardChipBackground when
// a normal copy is owned and a "GOLD" chip on kGoldChipBackground when a
// golden one is. Highest rank first, then by name. None for a blank id or an
// account without entry. Reads the catalogue's holdings (subscribes).
std::vector<CardChip> owned_card_chips(const CardOwnership& ownership, std::string_view account_id);

}  // namespace tavik::friend_state
