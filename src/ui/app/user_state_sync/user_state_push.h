#pragma once
// The push of the per-user state to the server (POST /v1/me/state), as its
// writers ask for it. Until the pull has been applied (USER_STATE_HYDRATED)
// a push would overwrite the server's state with this device's defaults, so
// a request then is only remembered as owed. Once hydrated, requests
// coalesce: the first one starts a push that waits 200 ms and then reads
// every value, so changes made during the wait go with it. A push whose
// session changed during the wait is dropped, and nothing is owed. Both
// flags reset with the account. Main thread only.
//
// Not built yet: the snapshot and its request. A due push sends nothing.

#include <cstddef>
#include <cstdint>

namespace tavik::user_state_sync {

inline constexpr std::int64_t kUserStatePushDelayMs = 200;

void schedule_user_state_push();

// Schedules the push that was owed, if one was.
void flush_deferred_user_state_push();

namespace testing {
// How many pushes came due (their wait over, their session current).
std::size_t user_state_pushes_due();
}  // namespace testing

}  // namespace tavik::user_state_sync
