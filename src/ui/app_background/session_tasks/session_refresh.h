#pragma once
// Keeping the session fresh: the renewal entry point and the heartbeat that
// calls it for as long as the application runs. Main thread only.

#include <chrono>

#include "veltra/task.h"

namespace tavik::session_tasks {

inline constexpr std::chrono::milliseconds kSessionHeartbeatPeriod = std::chrono::seconds(300);

// Renews the access token when it is near expiry. The accounts service's
// renewal is not wired yet, so this leaves the stored session as it is and
// only notes the check in the "session" log at debug level.
veltra::Task<void> ensure_fresh_session_async();

// Forever: sleeps kSessionHeartbeatPeriod, then awaits
// ensure_fresh_session_async. The first check comes one period after start
// (the session bootstrap covers start-up). Runs while signed out too; ends
// only when its scope is destroyed.
veltra::Task<void> session_heartbeat_task();

}  // namespace tavik::session_tasks
