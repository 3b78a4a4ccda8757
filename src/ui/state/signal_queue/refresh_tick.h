#pragma once
// One counter for local data that no global signal carries (per-chat message
// lists, for one): background work bumps it right after storing a change, and
// screens showing such data read it to re-render. Main thread only.

#include <cstdint>

#include "veltra/vdom/global_signal.h"

namespace tavik::signal_queue {

// Its value means only "changed". Sign-out leaves it alone.
inline veltra::GlobalSignal<std::uint64_t> REFRESH_TICK{[]() -> std::uint64_t { return 0; }};

// Bumps REFRESH_TICK unless the last bump was less than 300 ms ago by the
// wall clock. A call dropped so leaves one deferred bump, due 300 ms after the
// last bump on the runtime's timer (at most one is pending), so a burst costs
// two renders and its last change is shown. While that bump is pending a call
// changes nothing, even once the wall clock says 300 ms have passed (it was
// set forward, or the loop is busy): the pending bump is already due then.
void queue_refresh_tick();

namespace testing {
void reset_refresh_tick_throttle();
}  // namespace testing

}  // namespace tavik::signal_queue
