#pragma once
// The session sync pass that the background host runs once at start-up and
// the shell's sign-in handler runs after each sign-in. Main thread only.

#include <functional>

#include "veltra/task.h"

namespace tavik::session_tasks {

// What the pass needs from modules above it; an empty member skips its step.
struct SessionSyncHooks {
  std::function<veltra::Task<void>()> sync_self_notes;
  // Starts (does not await) the group creations still waiting for the
  // server.
  std::function<void()> spawn_pending_group_creates;
};
void install_session_sync_hooks(SessionSyncHooks hooks);
const SessionSyncHooks& session_sync_hooks();

// One pass, each step awaited in order; a failed step (network, status,
// decode) is skipped and the pass goes on:
// 1. ensure_fresh_session_async;
// 2. fetches and applies the own account record; when that succeeds outside
//    Law Enforcement mode and the account's phone or display name is blank,
//    raises ui_flags::ONBOARDING_REQUEST (never lowers it);
// 3. the card inventory, then the wallet balance;
// 4. the self-notes sync;
// 5. GET /v1/me/dm-channels, merged into the received DM channels; then
//    the first history pages still owed from an earlier run are queued;
// 6. when the cached record has no phone but the own profile holds one,
//    sends it; then the same for the username;
// 7. the server's group list reconciled with the local one, then the
//    pending group creations.
// Without an access token after step 1 the pass ends there.
veltra::Task<void> session_task();

}  // namespace tavik::session_tasks
