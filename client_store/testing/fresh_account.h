#pragma once
// Test support: the process as a fresh start or a new account finds it.

namespace app_client_store::testing {

// Empties the store (as reset_store) and then re-initialises every global
// signal and GlobalState, so initialisers read the empty store. Call it with
// no store task running.
void start_fresh_account();

}  // namespace app_client_store::testing
