#pragma once
// The session epoch: a counter that rises at every change of the signed-in
// session (sign-in, session stored or refreshed, sign-out) and never falls.
// A task reads it before an awaited request and applies the answer only if
// the epoch is still current, so an answer meant for an earlier session is
// dropped:
//
//   const auto epoch = session_epoch();
//   auto answer = co_await request(...);
//   if (!is_session_epoch_current(epoch)) co_return;
//
// Main thread only.

#include <cstdint>

namespace tavik::models {

// The current epoch, 0 at process start. A render, memo or effect that calls
// it runs again when the epoch changes.
std::int64_t session_epoch();

// The current epoch, without subscribing (a request asked for from an effect
// captures it without re-running the effect at the next sign-in).
std::int64_t peek_session_epoch();

// Whether `epoch` is the current epoch. Does not subscribe.
bool is_session_epoch_current(std::int64_t epoch);

// Raises the epoch by 1 and re-runs whatever read it.
void bump_session_epoch();

// How many sessions have ended in this run: a sign-out, a ban, another
// account signing in. A renewal of the same session is no end. Never falls.
std::int64_t session_ends();

// Counts one more ended session; whoever ends it bumps the epoch as well.
void count_session_end();

// Called right after every bump and every counted end (the session tasks end
// those whose session is over there, before the sign-out's wipe runs). One
// listener; nullptr removes it.
void set_session_change_listener(void (*listener)());

}  // namespace tavik::models
