#pragma once
// The pull of the per-user state kept on the server (GET /v1/me/state).
// USER_STATE_HYDRATED opens the way for pushes: until the first pull after
// start or sign-in has come back, a push would overwrite the server's state
// with this device's defaults. Main thread only.

#include <cstdint>
#include <map>
#include <string>

#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/global_state.h"

namespace tavik::user_state_sync {

inline veltra::GlobalSignal<bool> USER_STATE_HYDRATED{[] { return false; }};

// Friends whose tags changed here lately, with the Unix millisecond of the
// change: a pull that comes back within 5 s keeps these tags over the
// server's, which may not have them yet.
inline veltra::GlobalState<std::map<std::string, std::int64_t>> RECENT_FRIEND_TAG_EDITS{
    [] { return std::map<std::string, std::int64_t>(); }};

// Starts the pull for the own account unless the state is hydrated already
// or a pull is running; subscribes to the flag when read from an effect.
void start_user_state_hydrate();

// Pulls again although the state is hydrated (the service said it changed,
// or the realtime channel came back): nothing while a pull is running or
// when no account is known.
void user_state_sync_effect();

// The pull itself; sets USER_STATE_HYDRATED once the server answered.
veltra::Task<void> hydrate_user_state(std::string account_id);

namespace testing {
bool user_state_pull_running();
}  // namespace testing

}  // namespace tavik::user_state_sync
