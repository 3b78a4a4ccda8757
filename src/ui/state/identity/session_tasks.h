#pragma once
// Tasks of a session. A detached task started for the signed-in account (a
// lookup, a send, a push, a refresh after an answer) is spawned here instead
// of with veltra::spawn_detached: it takes the session's scope
// (session_scope.h) as it is spawned and is ended the moment that session
// ends (a sign-out, a ban, another account signing in; a renewal of the same
// session is no end), as a cancel ends a task: what it awaits is abandoned and
// it never runs again. Whatever it would have written after that (the store,
// a signal, a push) is never written, with no check of its own to forget:
//
//   identity::spawn_for_session([key]() -> veltra::Task<void> {
//     auto answer = co_await fetch(...);
//     store(answer);  // never reached once the session that asked has ended
//   });
//
// A task spawned while signed out belongs to no session and runs on as a
// plain detached task: it holds no account's bearer, and ending it at the
// next sign-in would leave whatever flag it clears set (no reset follows a
// sign-in). What must
// outlive its session (the sign-in and sign-out flows themselves, the call
// teardown that tells the peer) stays on veltra::spawn_detached and is listed
// with its reason in scripts/check_detached_tasks.py. Main thread only.

#include <concepts>
#include <type_traits>
#include <utility>

#include "veltra/spawn.h"
#include "veltra/task.h"

namespace tavik::identity {

void spawn_for_session(veltra::Task<void> task);

template <typename F>
requires std::same_as<std::invoke_result_t<F&>, veltra::Task<void>>
void spawn_for_session(F&& fn) { spawn_for_session(veltra::detail::own_closure(std::forward<F>(fn))); }

// Ends the tasks of every session that no longer holds. The session epoch
// calls it at each change; callable any time.
void end_tasks_of_ended_sessions();

}  // namespace tavik::identity
