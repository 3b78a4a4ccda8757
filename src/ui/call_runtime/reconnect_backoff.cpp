/*
 * Computes one step of the back-off and keeps no state: the caller passes next_base_ms back in as
 * the base of the next step.
 */
#include "src/ui/call_runtime/reconnect_backoff.h"

#include <algorithm>
#include <cmath>

namespace tavik::call_runtime {

ReconnectDelay next_reconnect_delay(std::uint32_t base_ms, double draw) {
  const bool negative = static_cast<std::int32_t>(base_ms) < 0;
  // Widened to 64 bits so that doubling cannot wrap before the cap applies.
  const std::uint64_t doubled = std::uint64_t{base_ms} * 2;
  ReconnectDelay out;
  out.next_base_ms = negative
                         ? kMaxReconnectDelayMs
                         : static_cast<std::uint32_t>(std::min<std::uint64_t>(doubled, kMaxReconnectDelayMs));
  // Base 20000 with draw 0.25 sleeps 15000 ms, and the next base is 30000.
  out.sleep_ms = static_cast<std::uint64_t>(std::floor(static_cast<double>(base_ms) * (0.5 + draw)));
  return out;
}

}  // namespace tavik::call_runtime
