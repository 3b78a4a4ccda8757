#pragma once
// Applying the cards of one lootbox opening: the holdings grow and each card
// gets an activity line. Main thread only.

#include <string>
#include <vector>

#include "wire/proto/lootbox_records.pb.h"

namespace tavik::economy {

// For each draw in order: one more copy in BRAINROT_GOLDEN or
// BRAINROT_OWNERSHIP (both saved), and the activity line {"LOOTBOX",
// "Opened lootbox → " + shown name, "Pulled 1× " + shown name}. The shown
// name is the card's name ("Brainrot" for an id the catalogue does not
// know), after "GOLDEN " for a golden draw. Returns the "Pulled 1× …" texts,
// in order, for the screen to present.
std::vector<std::string> open_lootbox_result(const std::vector<wire::DrawnBrainrotCard>& draws);

}  // namespace tavik::economy
