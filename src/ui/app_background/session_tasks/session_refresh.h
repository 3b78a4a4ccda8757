#pragma once
// Keeping the session fresh: the renewal entry point and the heartbeat that
// calls it for as long as the application runs. Main thread only.

#include <chrono>

#include "veltra/task.h"

namespace tavik::session_tasks {

inline constexpr std::chrono::milliseconds kSessionHeartbeatPeriod = std::chrono::seconds(300);

// Renews the access token at the accounts service (a page script) when it
// expires within 600 s or its expiry is unknown. True when the session is
// fresh or was renewed and stored; false when signed out (the stamp set or no
// session stored: nothing is sent), when the page or the service fails, or
// when the service refuses (a banned or moderated refusal goes to the ban
// gate first).
//
// A renewed session is stored with store_session ("Signed in.") and
// "app-auth-updated" is dispatched, but only while the session epoch is the
// one read before the request and no sign-out stamp is set: a sign-out (or a
// ban sign-out) meanwhile wins. A call made while a renewal runs sends
// nothing and returns that renewal's outcome, so a rotating refresh token is
// spent once. A page that does not answer within kRenewalScriptLimit fails
// the renewal, so the next call sends again.
veltra::Task<bool> ensure_fresh_session_async();

// Forever: sleeps kSessionHeartbeatPeriod, then awaits
// ensure_fresh_session_async. The first check comes one period after start
// (the session bootstrap covers start-up). Runs while signed out too; ends
// only when its scope is destroyed.
veltra::Task<void> session_heartbeat_task();

}  // namespace tavik::session_tasks
