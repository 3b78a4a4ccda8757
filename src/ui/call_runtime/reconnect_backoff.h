#pragma once
// The reconnect back-off: a base delay that doubles up to 30 s, scaled by a
// random factor between 0.5 and 1.5 so that many clients dropped at once do
// not come back at once. Pure; any thread.

#include <cstdint>

namespace tavik::call_runtime {

inline constexpr std::uint32_t kFirstReconnectDelayMs = 1000;
inline constexpr std::uint32_t kMaxReconnectDelayMs = 30000;

struct ReconnectDelay {
  std::uint64_t sleep_ms = 0;      // base × (0.5 + draw), rounded down
  std::uint32_t next_base_ms = 0;  // twice the base, at most 30000
  bool operator==(const ReconnectDelay&) const = default;
};

// `draw` lies in [0, 1). A base that reads negative as a signed 32-bit value
// moves on to the cap.
ReconnectDelay next_reconnect_delay(std::uint32_t base_ms, double draw);

}  // namespace tavik::call_runtime
