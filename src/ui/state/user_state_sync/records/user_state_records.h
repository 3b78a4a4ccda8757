#pragma once
// Installs what the user-state push and pull read and write: the snapshot
// of the local sources, its merge, and the read-state pull that follows an
// applied snapshot. The wiring root calls it once; tests that run the sync
// against the stand-in call it too.

namespace tavik::user_state_sync {

void install_user_state_records();

}  // namespace tavik::user_state_sync
