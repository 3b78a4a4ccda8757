#pragma once
// The friend graph's handle map, which DM routes read to name a peer by its
// handle. The graph is fetched by the friends API; applying its handles is
// this side's business. Main thread only.

#include "veltra/task.h"

namespace tavik::friend_state {

// Fetches the friend graph and replaces the handle map with its username
// index. A failed fetch, the older id-only graph (logged) or a change of
// signed-in account while the fetch ran leaves the map as it was.
veltra::Task<void> refresh_friend_handles();

}  // namespace tavik::friend_state
