#pragma once
// The two economy refreshes of a signed-in window: the wallet balance and
// the card holdings. Failures (no session, a refusal, an unreadable answer)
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

}  // namespace tavik::economy
