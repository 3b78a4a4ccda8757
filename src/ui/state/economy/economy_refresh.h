#pragma once
// The refresh of the wallet, holdings and lootbox state that a reconnect or
// a friend action asks for. The wiring root installs refresh_collectibles
// (economy_fetches.h), the refresh the shell runs after a sign-in; until
// then a request does nothing. Main thread only.

#include <functional>

#include "veltra/task.h"

namespace tavik::economy {

using EconomyRefresh = std::function<veltra::Task<void>()>;

void install_economy_refresh(EconomyRefresh refresh);

// Starts the installed refresh as a detached task.
void refresh_economy_state();

}  // namespace tavik::economy
