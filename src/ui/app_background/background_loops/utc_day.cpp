#include "src/ui/app_background/background_loops/utc_day.h"

#include <algorithm>

#include "src/models/clock.h"
#include "veltra/time.h"

namespace tavik::background_loops {
namespace {

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t now_unix_seconds() { return floor_div(models::now_unix_ms(), 1000); }

}  // namespace

std::int64_t utc_day_start(std::int64_t unix_seconds) {
  return floor_div(unix_seconds, kSecondsPerDay) * kSecondsPerDay;
}

std::int64_t current_utc_day_start() { return utc_day_start(now_unix_seconds()); }

veltra::Task<void> utc_midnight_task(veltra::Signal<std::int64_t> day_start) {
  for (;;) {
    const std::int64_t now = now_unix_seconds();
    // The day's start less now lies in -86,399..0; the floor keeps a clock
    // that reads oddly from sleeping less than a second.
    const std::int64_t delta = std::max(utc_day_start(now) - now, -(kSecondsPerDay - 1));
    co_await veltra::sleep(delta * 1000 + kSecondsPerDay * 1000);
    day_start.set(current_utc_day_start());
  }
}

}  // namespace tavik::background_loops
