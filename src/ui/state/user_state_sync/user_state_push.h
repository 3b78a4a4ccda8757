#pragma once
// The push of the per-user state to the server (POST /v1/me/state), as its
// writers ask for it. Until the pull has been applied (USER_STATE_HYDRATED)
// a push would overwrite the server's state with this device's defaults, so
// a request then is only remembered as owed. Once hydrated, requests
// coalesce: the first one starts a push that waits 200 ms and then reads
// every value, so changes made during the wait go with it. Main thread only.
//
// A push that succeeded tells the user's other sessions through the realtime
// channel; one that failed (or found no session token) is owed until the
// next flush. A token renewal during the wait or the request keeps the push
// (it is scheduled again, or its outcome counts); a sign-out or a switch of
// account drops it, and nothing is owed. Both flags reset with the account.
// While a Law Enforcement inspection runs nothing is pushed: a request is
// owed, and goes out once the inspection ends.

#include <cstddef>
#include <cstdint>
#include <string>

#include "veltra/task.h"

namespace tavik::user_state_sync {

inline constexpr std::int64_t kUserStatePushDelayMs = 200;

void schedule_user_state_push();

// Schedules the push that was owed, if one was.
void flush_deferred_user_state_push();

// The task a schedule spawns; `account` is the signed-in account then.
veltra::Task<void> push_user_state(std::int64_t epoch, std::string account);

namespace testing {
// How many pushes came due (their wait over, their session current).
std::size_t user_state_pushes_due();
bool user_state_push_owed();
// A push waits out its delay, or its request is on its way (its answer may
// still open the realtime channel).
bool user_state_push_pending();
}  // namespace testing

}  // namespace tavik::user_state_sync
