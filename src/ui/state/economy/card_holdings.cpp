/*
 * Keeps the two id-to-count maps in the client store and joins them with the card catalogue for
 * the screens. The full join is held in a per-thread cache keyed by a fingerprint of both maps, so
 * callers share one list for as long as the holdings stay the same. The gifting list starts from
 * that cached join and splits a held card into a normal and a golden stack. Holdings are taken
 * with read(), which subscribes the caller, so a render that uses these functions follows later
 * changes.
 */
#include "src/ui/state/economy/card_holdings.h"

#include <algorithm>

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::economy {

namespace {

CardHoldings load(std::string_view key) {
  const auto stored = app_client_store::get_value<store::Int32ToUint32MapValue>(key);
  if (!stored) return {};
  return CardHoldings(stored->entries().begin(), stored->entries().end());
}

void save(std::string_view key, const CardHoldings& holdings) {
  store::Int32ToUint32MapValue record;
  record.mutable_entries()->insert(holdings.begin(), holdings.end());
  app_client_store::set_value(key, record);
}

// A splitmix64 step. Each operation is reversible on 64 bits, so two different inputs never give
// the same output, and close inputs such as counts 2 and 3 end up far apart.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// Puts the id in the upper half and leaves the lower 32 bits free for a count: id 1 with count 2
// becomes 0x100000002. The cast to unsigned comes first so that a negative id is not
// sign-extended.
std::uint64_t id_bits(std::int32_t id) { return std::uint64_t{static_cast<std::uint32_t>(id)} << 32; }

// `cards` is null until the first build, and `fingerprint` means nothing before then.
struct CachedCards {
  std::uint64_t fingerprint = 0;
  std::shared_ptr<const std::vector<brainrot_catalog::BrainrotCatalogEntry>> cards;
  std::uint64_t rebuilds = 0;
};

CachedCards& cached_cards() {
  thread_local CachedCards cache;
  return cache;
}

// The joined card's quantity covers both kinds of copies, so it is replaced here by the count of
// the one kind this stack stands for.
brainrot_catalog::BrainrotCatalogEntry stack_of(const brainrot_catalog::BrainrotCatalogEntry& card,
                                                std::uint32_t quantity, bool golden) {
  brainrot_catalog::BrainrotCatalogEntry stack = card;
  stack.quantity = quantity;
  stack.golden = golden;
  stack.badge = golden ? brainrot_catalog::kGoldenBadge : std::string_view();
  stack.colour = golden ? brainrot_catalog::kGoldenColour : brainrot_catalog::kPlainColour;
  return stack;
}

std::uint32_t count_of(const CardHoldings& holdings, std::uint32_t id) {
  const auto it = holdings.find(static_cast<std::int32_t>(id));
  return it == holdings.end() ? 0 : it->second;
}

}  // namespace

CardHoldings inventory_counts_to_map(const google::protobuf::Map<std::int32_t, std::int32_t>& counts) {
  CardHoldings holdings;
  // Clamped before the cast, since -1 would otherwise become 4294967295 copies.
  for (const auto& [id, count] : counts) holdings[id] = static_cast<std::uint32_t>(std::max(count, 0));
  return holdings;
}

// XOR makes the result independent of map iteration order. The + 1 keeps two maps of equal size
// from cancelling each other's size term. Entries with a zero count take part too, so {7: 0}
// differs from an empty map.
std::uint64_t holdings_fingerprint(const CardHoldings& ownership, const CardHoldings& golden) {
  std::uint64_t h = mix(ownership.size()) ^ mix(golden.size() + 1);
  for (const auto& [id, count] : ownership) h ^= mix(id_bits(id) | count);
  // The constant marks golden entries: id 1 with count 2 is mixed as 0x1D00D0002 here and as
  // 0x100000002 above. Without it, the same entry in both maps would cancel out.
  for (const auto& [id, count] : golden) h ^= mix((id_bits(id) | 0xD00D0000ULL) ^ count);
  return h;
}

std::shared_ptr<const std::vector<brainrot_catalog::BrainrotCatalogEntry>> cached_cards_with_ownership() {
  CachedCards& cache = cached_cards();
  const std::uint64_t fingerprint = holdings_fingerprint(BRAINROT_OWNERSHIP.read(), BRAINROT_GOLDEN.read());
  // The signals have been read by now, so a cache hit subscribes the caller as well. The null test
  // is needed because the initial fingerprint of 0 says nothing about a build.
  if (cache.cards && cache.fingerprint == fingerprint) return cache.cards;
  // A rebuild makes a new list and leaves the old one alone, so a caller still holding the earlier
  // pointer keeps a consistent view.
  cache.cards = std::make_shared<const std::vector<brainrot_catalog::BrainrotCatalogEntry>>(
      brainrot_cards_with_ownership());
  cache.fingerprint = fingerprint;
  ++cache.rebuilds;
  return cache.cards;
}

std::vector<brainrot_catalog::BrainrotCatalogEntry> owned_brainrot_cards() {
  const auto cards = cached_cards_with_ownership();
  const CardHoldings& ownership = BRAINROT_OWNERSHIP.read();
  const CardHoldings& golden = BRAINROT_GOLDEN.read();
  std::vector<brainrot_catalog::BrainrotCatalogEntry> owned;
  for (const auto& card : *cards) {
    // Walking the catalogue means a held id it does not know yields no stack.
    if (const std::uint32_t n = count_of(ownership, card.id); n > 0)
      owned.push_back(stack_of(card, n, false));
    if (const std::uint32_t n = count_of(golden, card.id); n > 0) owned.push_back(stack_of(card, n, true));
  }
  std::stable_sort(owned.begin(), owned.end(), [](const auto& a, const auto& b) {
    if (a.golden != b.golden) return a.golden;
    if (a.gold_per_hour != b.gold_per_hour) return a.gold_per_hour > b.gold_per_hour;
    return a.name < b.name;
  });
  return owned;
}

namespace detail {
std::uint64_t cached_cards_rebuilds() { return cached_cards().rebuilds; }
}  // namespace detail

CardHoldings load_brainrot_ownership() { return load(kBrainrotOwnershipKey); }
CardHoldings load_brainrot_golden() { return load(kBrainrotGoldenKey); }
void save_brainrot_ownership(const CardHoldings& holdings) { save(kBrainrotOwnershipKey, holdings); }
void save_brainrot_golden(const CardHoldings& holdings) { save(kBrainrotGoldenKey, holdings); }

ShownHoldings shown_holdings() {
  if (le_mode::is_le_mode_active()) {
    const wire::BrainrotInventoryResponse& inspected = le_inspect_data::LE_INSPECT_BRAINROT.read();
    return {inventory_counts_to_map(inspected.counts()), inventory_counts_to_map(inspected.golden_counts())};
  }
  return {BRAINROT_OWNERSHIP.read(), BRAINROT_GOLDEN.read()};
}

std::vector<brainrot_catalog::BrainrotCatalogEntry> brainrot_cards_with_ownership() {
  return brainrot_catalog::parse_brainrot_catalog(BRAINROT_OWNERSHIP.read(), BRAINROT_GOLDEN.read());
}

}  // namespace tavik::economy
