#pragma once
// The start of the current UTC day, kept current across midnights for the
// screens that group or label things by day. Main thread only.

#include <cstdint>

#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::background_loops {

inline constexpr std::int64_t kSecondsPerDay = 86'400;

// The Unix second at which the UTC day holding `unix_seconds` began (floor
// division, so times before 1970 land on their own day too).
std::int64_t utc_day_start(std::int64_t unix_seconds);

// The day start of the wall clock, in whole seconds.
std::int64_t current_utc_day_start();

// Forever: sleeps until the next UTC midnight, never less than 1 s (so a
// wake a moment early cannot run twice in one day), then writes the new
// day's start into `day_start`. Ends only when cancelled.
veltra::Task<void> utc_midnight_task(veltra::Signal<std::int64_t> day_start);

}  // namespace tavik::background_loops
