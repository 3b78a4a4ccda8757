/*
 * Starts the collectibles refresh as a detached task, without waiting for its result.
 */
#include "src/ui/app/economy/economy_refresh.h"

#include "src/ui/app/economy/economy_fetches.h"
#include "veltra/spawn.h"

namespace tavik::economy {

void refresh_economy_state() { veltra::spawn_detached(refresh_collectibles()); }

}  // namespace tavik::economy
