#pragma once
// The friendship re-pull: the friend graph and the friend tags as the server
// has them replace the local friend-state sets, the tags and the graph's
// handle map. Tags edited here in the last 5 s win over the server's, which
// may not have them yet. Main thread only.

#include <cstdint>

#include "veltra/task.h"

namespace tavik::friend_state {

inline constexpr std::int64_t kRecentTagEditMs = 5'000;

// Fetches the graph; a failure, a changed session epoch, or the older id-only
// graph (logged) leaves every local set as it was. Then the handle map, the
// tags (when their fetch succeeds) and the sets are replaced.
veltra::Task<void> force_friendship_state_rehydrate(std::int64_t epoch);

// Spawns the re-pull for the current session epoch (at start, after friend
// actions, when the realtime channel comes back).
void start_friendship_rehydrate();

// What a friend action asks for once it succeeded: the re-pull for the
// session epoch of this call, but only once the first user-state pull has
// been applied; before that, that pull brings the graph itself. Returns at
// once.
void request_friendship_rehydrate();

}  // namespace tavik::friend_state
