#pragma once
// Test support: a fresh store within one process.

namespace app_client_store::testing {

// Forgets all the store's process state: the database name, the map, pending
// and removed keys, subscribers, the flush hook, the ready flag, hydration and
// the open database (closed, so a later hydration opens it again). Call it
// with no store task running.
void reset_store();

}  // namespace app_client_store::testing
