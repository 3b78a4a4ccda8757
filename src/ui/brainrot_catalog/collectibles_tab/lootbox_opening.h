#pragma once
// Opening lootboxes from the Brainrots tab. The boxes come off the count at
// once; one request per box then draws one card each. While the run goes on
// the count is the service's remaining boxes less those this run has still
// to ask for. When a request fails (its answer lost, a refusal, a conflict)
// the count is the service's balance, read again: a lost answer may have
// opened the box. Only when that read fails too does the count become the
// last remaining count the service gave, or the count before the opening
// when it gave none: boxes not opened are never added on top of a service
// count, which already holds them. The run is a task of the session that
// pressed: a sign-out ends it, and it writes nothing after. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::collectibles {

enum class LootboxOpenAmount { One, UpToNine, All };

inline constexpr std::string_view kOneBoxFailedToast = "Couldn't open lootbox \u2014 please try again";
inline constexpr std::string_view kBoxesFailedToast = "Couldn't open lootboxes \u2014 please try again";

// 1, the smaller of 9 and the count, or the count; never more than the count.
std::uint32_t boxes_to_open(LootboxOpenAmount amount, std::uint32_t count);

// Called with the "Pulled 1× …" texts of each answer. It may run after the
// screen that asked is gone: write only through signal handles there.
using PulledCallback = std::function<void(std::vector<std::string> pulled)>;

// Takes the boxes off `lootbox_count` (stored with the credit hour) and
// starts the run detached, so that leaving the tab never strands taken
// boxes. Returns how many boxes the run opens; 0 starts nothing.
std::uint32_t open_lootboxes(veltra::Signal<std::uint32_t> lootbox_count, LootboxOpenAmount amount,
                             PulledCallback on_pulled);

// The run itself, for `boxes` already taken off a count that held
// `count_before`. Failure toasts name one box for LootboxOpenAmount::One.
veltra::Task<void> lootbox_open_run(veltra::Signal<std::uint32_t> lootbox_count, std::uint32_t boxes,
                                    std::uint32_t count_before, LootboxOpenAmount amount,
                                    PulledCallback on_pulled);

}  // namespace tavik::collectibles
