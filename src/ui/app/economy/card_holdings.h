#pragma once
// The cards the user holds: normal and golden copies per card id, each map
// stored under its own key and replaced whole by the inventory refresh.
// Main thread only.

#include <string_view>
#include <vector>

#include "client_store/stored_signal.h"
#include "src/ui/brainrot_catalog/catalog.h"

namespace tavik::economy {

using brainrot_catalog::CardHoldings;

inline constexpr std::string_view kBrainrotOwnershipKey = "app.chat.brainrot_ownership";
inline constexpr std::string_view kBrainrotGoldenKey = "app.chat.brainrot_golden";

// Absent or undecodable reads as empty.
CardHoldings load_brainrot_ownership();
CardHoldings load_brainrot_golden();
void save_brainrot_ownership(const CardHoldings& holdings);
void save_brainrot_golden(const CardHoldings& holdings);

inline app_client_store::StoredSignal<CardHoldings> BRAINROT_OWNERSHIP{load_brainrot_ownership,
                                                                       save_brainrot_ownership};
inline app_client_store::StoredSignal<CardHoldings> BRAINROT_GOLDEN{load_brainrot_golden,
                                                                    save_brainrot_golden};

// The catalogue in id order joined with both maps; reads (subscribes to)
// both signals, so a render that calls it follows the holdings.
std::vector<brainrot_catalog::BrainrotCatalogEntry> brainrot_cards_with_ownership();

}  // namespace tavik::economy
