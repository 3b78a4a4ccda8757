#pragma once
// The signed-in session an account-scoped answer belongs to. A request takes
// the scope as it is sent; its answer is applied only while the scope still
// holds, so nothing one account asked for lands in the next one's state:
//
//   const SessionScope asked = current_session_scope();
//   auto answer = co_await request(...);
//   if (!session_scope_holds(asked)) co_return;
//
// The request pipeline does this for every request that carries the
// session's bearer, so a request function's caller sees such an answer as
// SignedOut. Main thread only.

#include <cstdint>
#include <string>

namespace tavik::identity {

struct SessionScope {
  std::int64_t epoch = 0;  // models::session_epoch() when taken
  std::int64_t ends = 0;   // models::session_ends() when taken
  std::string account;     // signed_in_account_id(), empty when signed out
};

SessionScope current_session_scope();

// Whether the session of `scope` still stands: the session epoch has not
// moved since, or it moved only because the same account's session was
// renewed (no session ended meanwhile). Sign-out, a ban, and another account
// signing in end it, even when the same account signs in again afterwards; a
// scope taken while signed out holds only until the epoch moves.
bool session_scope_holds(const SessionScope& scope);

}  // namespace tavik::identity
