/*
 * Credits a box when the UTC hour moves on. The task sleeps to the next hour and calls the step,
 * which checks session and hour before it writes.
 */
#include "src/ui/brainrot_catalog/lootbox/lootbox_credit.h"

#include <limits>

#include "src/models/clock.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "veltra/time.h"

namespace tavik::lootbox {
namespace {

constexpr std::int64_t kSecondsPerHour = 3600;

// C++ division cuts toward zero; this rounds down, so -1 / 3600 gives -1, not 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t now_unix_seconds() { return floor_div(models::now_unix_ms(), 1000); }

}  // namespace

std::int64_t current_utc_hour() { return floor_div(now_unix_seconds(), kSecondsPerHour); }

void lootbox_credit_step(veltra::Signal<std::uint32_t> lootbox_count) {
  if (!api::auth_token()) return;
  const std::int64_t hour = current_utc_hour();
  if (LOOTBOX_LAST_UTC_HOUR.peek() >= hour) return;
  std::uint32_t count = lootbox_count.peek();
  if (count < std::numeric_limits<std::uint32_t>::max()) ++count;
  lootbox_count.set(count);
  LOOTBOX_LAST_UTC_HOUR.set(hour);
  store_lootbox_state(count, hour);
}

veltra::Task<void> lootbox_credit_task(veltra::Signal<std::uint32_t> lootbox_count) {
  for (;;) {
    const std::int64_t into_hour = now_unix_seconds() - current_utc_hour() * kSecondsPerHour;
    // At 25 minutes past, 3600 - 1500 = 2100 s. Dropped milliseconds can only make the wake late,
    // never early.
    co_await veltra::sleep((kSecondsPerHour - into_hour) * 1000);
    lootbox_credit_step(lootbox_count);
  }
}

}  // namespace tavik::lootbox
