#pragma once
// The DM identity rounds of a window's first half-minute. Main thread only.

#include <chrono>

#include "veltra/task.h"

namespace tavik::session_tasks {

inline constexpr int kIdentityResolvePasses = 6;
inline constexpr std::chrono::milliseconds kIdentityResolveFirstDelay = std::chrono::seconds(2);
inline constexpr std::chrono::milliseconds kIdentityResolveDelay = std::chrono::seconds(4);

// Six passes: the first after 2 s, each later one 4 s after the one before;
// ends after the sixth (22 s in all). A pass walks the chats whose DM origin
// is still unknown; the only list it is given holds the notes chat alone,
// which is no DM, so every pass is quiet and sends nothing.
veltra::Task<void> identity_resolve_task();

}  // namespace tavik::session_tasks
