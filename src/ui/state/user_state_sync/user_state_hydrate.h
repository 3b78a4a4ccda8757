#pragma once
// The pull of the per-user state kept on the server (GET /v1/me/state).
// USER_STATE_HYDRATED opens the way for pushes: until a pull has been
// applied after start or sign-in, a push would overwrite the server's state
// with this device's defaults. Main thread only.
//
// A first pull that fails for a passing reason (the network, a server error,
// an unreadable answer, an expired token) is tried again after 2 s, doubling
// to 60 s, until one has been applied for the signed-in account. A pull whose
// answer a token renewal made stale is asked again at once. A re-pull (the server said
// the state changed, or the realtime channel came back) marks the state not
// hydrated and arms an 8 s grace timer: when that pull fails, pushes are let
// through again then, but only once a pull has been applied for the account.
// The account's reset (sign-out, a switch of account) ends both waits.

#include <cstdint>
#include <map>
#include <string>

#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/global_state.h"

namespace tavik::user_state_sync {

inline constexpr std::int64_t kHydrateGraceMs = 8'000;
inline constexpr std::int64_t kPullRetryFirstMs = 2'000;
inline constexpr std::int64_t kPullRetryMaxMs = 60'000;

inline veltra::GlobalSignal<bool> USER_STATE_HYDRATED{[] { return false; }};

// Friends whose tags changed here lately, with the Unix millisecond of the
// change: a pull that comes back within 5 s keeps these tags over the
// server's, which may not have them yet.
inline veltra::GlobalState<std::map<std::string, std::int64_t>> RECENT_FRIEND_TAG_EDITS{
    [] { return std::map<std::string, std::int64_t>(); }};

// Starts the pull unless the state is hydrated, a pull is running already
// or nobody is signed in; subscribes to the flag when read from an effect.
void start_user_state_hydrate();

// The server said the state changed: marks it not hydrated, pulls (also
// while another pull runs) and arms the grace timer.
void user_state_sync_effect();

// One pull for the session epoch (counted as running from this call: await
// or spawn the task): an answer for an earlier epoch applies nothing. Applied, it sets USER_STATE_HYDRATED,
// sends a push that was owed and starts the follow-up pulls.
veltra::Task<void> hydrate_user_state(std::int64_t epoch);

// After kHydrateGraceMs: when the account is unchanged, the state still not
// hydrated and a pull was applied for the account, marks it hydrated and
// sends what was owed.
veltra::Task<void> hydrate_grace_timer(std::int64_t epoch);

namespace testing {
bool user_state_pull_running();
}  // namespace testing

}  // namespace tavik::user_state_sync
