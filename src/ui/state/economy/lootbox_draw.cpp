/*
 * Works in two passes over the draws. The first counts the copies into local maps and sets each
 * holdings signal once; the second builds the texts and records the activity lines, so the
 * holdings are updated before the first line is logged.
 */
#include "src/ui/state/economy/lootbox_draw.h"

#include <limits>

#include "src/ui/brainrot_catalog/card_fields.h"
#include "src/ui/state/economy/brainrot_activity.h"
#include "src/ui/state/economy/card_holdings.h"

namespace tavik::economy {

namespace {

// A new id starts at 0 through operator[] and becomes 1. At 4294967295 the count stays put, since
// one more would wrap it to 0.
void add_copy(CardHoldings& holdings, std::int32_t id) {
  std::uint32_t& copies = holdings[id];
  if (copies < std::numeric_limits<std::uint32_t>::max()) ++copies;
}

}  // namespace

std::vector<std::string> open_lootbox_result(const std::vector<wire::DrawnBrainrotCard>& draws) {
  if (draws.empty()) return {};
  // peek() takes the current maps without subscribing the caller, as this is an update and not a
  // render.
  CardHoldings ownership = BRAINROT_OWNERSHIP.peek();
  CardHoldings golden = BRAINROT_GOLDEN.peek();
  for (const auto& draw : draws) add_copy(draw.golden() ? golden : ownership, draw.brainrot_id());
  BRAINROT_OWNERSHIP.set(std::move(ownership));
  BRAINROT_GOLDEN.set(std::move(golden));

  std::vector<std::string> pulled;
  for (const auto& draw : draws) {
    std::string shown(brainrot_catalog::card_name_or_default(draw.brainrot_id()));
    if (draw.golden()) shown = "GOLDEN " + shown;
    pulled.push_back("Pulled 1\u00d7 " + shown);
    record_brainrot_activity("LOOTBOX", "Opened lootbox \u2192 " + shown, pulled.back());
  }
  return pulled;
}

}  // namespace tavik::economy
