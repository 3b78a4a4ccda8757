#include "src/ui/app/signal_queue/refresh_tick.h"

#include "veltra/time.h"

namespace tavik::signal_queue {

namespace {

constexpr std::int64_t kMinGapMs = 300;
std::int64_t last_bump_ms = 0;

}  // namespace

void queue_refresh_tick() {
  const std::int64_t now = veltra::wall_clock_unix_ms();
  // A clock set back gives a negative gap, which waits like a short one.
  if (now - last_bump_ms < kMinGapMs) return;
  last_bump_ms = now;
  REFRESH_TICK.update([](std::uint64_t n) { return n + 1; });
}

namespace testing {
void reset_refresh_tick_throttle() { last_bump_ms = 0; }
}  // namespace testing

}  // namespace tavik::signal_queue
