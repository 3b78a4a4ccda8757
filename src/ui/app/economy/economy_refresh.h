#pragma once
// The refresh of the wallet, holdings and lootbox state that a reconnect or
// a friend action asks for. Main thread only.

namespace tavik::economy {

// Starts refresh_collectibles (economy_fetches.h) as a detached task; it
// does nothing without a session.
void refresh_economy_state();

}  // namespace tavik::economy
