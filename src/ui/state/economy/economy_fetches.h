#pragma once
// The economy refreshes of a signed-in window: the wallet balance, the card
// holdings and, with them, the lootbox balance. Failures (no session, a refusal, an unreadable answer)
// change nothing and are not reported. Main thread only.

#include <cstdint>

#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::economy {

// The balance the server last gave; 0 until then. Not stored.
inline veltra::GlobalSignal<std::int64_t> WALLET_BALANCE{[] { return std::int64_t{0}; }};

// GET /v1/wallet into WALLET_BALANCE.
veltra::Task<void> fetch_wallet_balance();

// GET /v1/brainrots/inventory; replaces and stores both holdings maps whole.
veltra::Task<void> fetch_brainrot_inventory();

// After a sign-in or onboarding: the card inventory, the wallet, then the
// lootbox balance into LOOTBOX_COUNT and the last credited hour.
veltra::Task<void> refresh_collectibles();

}  // namespace tavik::economy
