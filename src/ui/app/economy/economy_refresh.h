#pragma once
// The refresh of the wallet, holdings and lootbox state that a reconnect
// asks for. Main thread only.
//
// Not built yet (the economy's issue): it only logs.

namespace tavik::economy {

void refresh_economy_state();

}  // namespace tavik::economy
