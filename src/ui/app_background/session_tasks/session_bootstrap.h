#pragma once
// The session bootstrap that the background host runs once at start-up.
// Main thread only.

#include "veltra/task.h"

namespace tavik::session_tasks {

// One pass, each step awaited in order; a failed step is skipped and the
// pass goes on:
// 1. ensure_fresh_session_async;
// 2. while an access token is stored, fetches and applies the own account
//    record; when that succeeds outside Law Enforcement mode and the
//    account's phone or display name is blank, raises
//    ui_flags::ONBOARDING_REQUEST (never lowers it);
// 3. syncs the self notes (self_notes_sync);
// 4. when the cached record has no username but the own profile holds one,
//    sends it to the service.
// Signed out, only step 1 runs.
veltra::Task<void> session_task();

}  // namespace tavik::session_tasks
