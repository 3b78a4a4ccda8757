#pragma once
// The cards the user holds: normal and golden copies per card id, each map
// stored under its own key and replaced whole by the inventory refresh.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "client_store/stored_signal.h"
#include "google/protobuf/map.h"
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

// An inventory answer's counts as a holdings map: every id kept (zero
// counts too), a negative count as 0.
CardHoldings inventory_counts_to_map(const google::protobuf::Map<std::int32_t, std::int32_t>& counts);

// The holdings a screen shows: while Law Enforcement mode is on, the
// inspected account's inventory (empty until its answer arrives), else the
// user's own. Reads (subscribes to) the signals it takes them from.
struct ShownHoldings {
  CardHoldings ownership;
  CardHoldings golden;
};
ShownHoldings shown_holdings();

// The catalogue in id order joined with both maps; reads (subscribes to)
// both signals, so a render that calls it follows the holdings.
std::vector<brainrot_catalog::BrainrotCatalogEntry> brainrot_cards_with_ownership();

// Order-independent 64-bit fingerprint of both maps.
std::uint64_t holdings_fingerprint(const CardHoldings& ownership, const CardHoldings& golden);

// brainrot_cards_with_ownership, kept per thread and rebuilt only when the
// fingerprint of the holdings changes. Subscribes to both signals.
std::shared_ptr<const std::vector<brainrot_catalog::BrainrotCatalogEntry>> cached_cards_with_ownership();

// The cards the popup offers for gifting: for each held card a normal stack
// (its normal copies) and then a golden one (its golden copies), each only
// when above 0; golden stacks first, then gold per hour down, then name.
std::vector<brainrot_catalog::BrainrotCatalogEntry> owned_brainrot_cards();

namespace detail {
// How many times cached_cards_with_ownership rebuilt its list on this thread.
std::uint64_t cached_cards_rebuilds();
}  // namespace detail

}  // namespace tavik::economy
