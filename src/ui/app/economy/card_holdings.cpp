/*
 * Loads and saves the two card maps through one shared pair of helpers that differ only in the
 * key, and joins both maps with the catalogue.
 */
#include "src/ui/app/economy/card_holdings.h"

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::economy {

namespace {

CardHoldings load(std::string_view key) {
  const auto stored = app_client_store::get_value<store::Int32ToUint32MapValue>(key);
  if (!stored) return {};
  return CardHoldings(stored->entries().begin(), stored->entries().end());
}

// Builds a new record from the whole map, so a card missing from the holdings is gone from the
// store too.
void save(std::string_view key, const CardHoldings& holdings) {
  store::Int32ToUint32MapValue record;
  record.mutable_entries()->insert(holdings.begin(), holdings.end());
  app_client_store::set_value(key, record);
}

}  // namespace

CardHoldings load_brainrot_ownership() { return load(kBrainrotOwnershipKey); }
CardHoldings load_brainrot_golden() { return load(kBrainrotGoldenKey); }
void save_brainrot_ownership(const CardHoldings& holdings) { save(kBrainrotOwnershipKey, holdings); }
void save_brainrot_golden(const CardHoldings& holdings) { save(kBrainrotGoldenKey, holdings); }

std::vector<brainrot_catalog::BrainrotCatalogEntry> brainrot_cards_with_ownership() {
  // read, not peek, is what subscribes the calling render to both signals.
  return brainrot_catalog::parse_brainrot_catalog(BRAINROT_OWNERSHIP.read(), BRAINROT_GOLDEN.read());
}

}  // namespace tavik::economy
