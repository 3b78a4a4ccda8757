#pragma once
// One lootbox per UTC hour, credited on the client: once when the background
// task host starts and at every full UTC hour after that, each time only
// with a session (a box credited signed out would belong to nobody, and the
// next account's pull would merge it in). A step credits at most one box
// however many hours went by: the service's count brings in the rest
// (lootbox_balance_sync.h). Main thread only.

#include <cstdint>

#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::lootbox {

// The current UTC hour number: whole Unix seconds / 3600.
std::int64_t current_utc_hour();

// Without an access token, nothing. Otherwise, when
// the current hour is past LOOTBOX_LAST_UTC_HOUR: the count grows by one
// (4,294,967,295 stays), the hour becomes the current one, and both are
// written to the signals and stored. Reads the signals without subscribing.
void lootbox_credit_step(veltra::Signal<std::uint32_t> lootbox_count);

// Forever: sleeps to the next full UTC hour (1 to 3600 s), then one step.
// Ends only when cancelled.
veltra::Task<void> lootbox_credit_task(veltra::Signal<std::uint32_t> lootbox_count);

}  // namespace tavik::lootbox
