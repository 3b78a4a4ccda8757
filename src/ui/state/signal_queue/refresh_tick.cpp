#include "src/ui/state/signal_queue/refresh_tick.h"

#include <algorithm>
#include <memory>

#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::signal_queue {

namespace {

constexpr std::int64_t kMinGapMs = 300;

// The throttle's times live for the process, not the account.
thread_local std::int64_t last_bump_ms = 0;       // wall clock
thread_local std::int64_t last_bump_mono_ms = 0;  // the runtime's timer clock

// Holds the one deferred bump; the global reset drops it with the counter it
// would have bumped.
veltra::GlobalState<std::unique_ptr<veltra::TaskScope>> DEFERRED_BUMP{
    [] { return std::make_unique<veltra::TaskScope>(); }};

void bump(std::int64_t now) {
  last_bump_ms = now;
  last_bump_mono_ms = veltra::monotonic_ms();
  REFRESH_TICK.update([](std::uint64_t n) { return n + 1; });
}

veltra::Task<void> deferred_bump(std::int64_t delay_ms) {
  co_await veltra::sleep(veltra::Millis(delay_ms));
  bump(veltra::wall_clock_unix_ms());
}

}  // namespace

void queue_refresh_tick() {
  // A pending bump is due at most 300 ms after the last one and shows this
  // change too; asked first, as every message of a burst lands here and the
  // clock read costs more than the rest.
  veltra::TaskScope& scope = **DEFERRED_BUMP;
  if (scope.live_count() > 0) return;
  const std::int64_t now = veltra::wall_clock_unix_ms();
  // A clock set back gives a negative gap, which waits like a short one.
  if (now - last_bump_ms >= kMinGapMs) {
    bump(now);
    return;
  }
  // A dropped call leaves one bump due 300 ms after the last one, so the
  // last change of a burst is shown; timed on the monotonic clock, so a wall
  // clock set back cannot hold it off.
  const std::int64_t delay =
      std::clamp<std::int64_t>(last_bump_mono_ms + kMinGapMs - veltra::monotonic_ms(), 0, kMinGapMs);
  scope.spawn(deferred_bump(delay));
}

namespace testing {
void reset_refresh_tick_throttle() {
  last_bump_ms = 0;
  last_bump_mono_ms = 0;
  (*DEFERRED_BUMP)->cancel_all();
}
}  // namespace testing

}  // namespace tavik::signal_queue
