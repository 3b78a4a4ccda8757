#pragma once
// How often a reconnect pulls the user state again, and when it last did.
// Main thread only.

#include <cstdint>

#include "veltra/vdom/global_state.h"

namespace tavik::call_runtime {

inline constexpr std::int64_t kReadyPullIntervalMs = 300'000;

// Unix milliseconds of the last pull a Ready frame started; 0 before any.
inline veltra::GlobalState<std::int64_t> LAST_READY_PULL_MS{[]() -> std::int64_t { return 0; }};

}  // namespace tavik::call_runtime
