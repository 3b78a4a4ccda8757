/*
 * Connects the sync code to the records through three hooks: encoding the local state, applying a
 * snapshot, and the work after a pull. That last one starts the read-state hydration detached, so
 * the hook returns without waiting for it.
 */
#include "src/ui/app/user_state_sync/records/user_state_records.h"

#include "src/ui/app/user_state_sync/records/read_state_pull.h"
#include "src/ui/app/user_state_sync/records/user_state_merge.h"
#include "src/ui/app/user_state_sync/records/user_state_snapshot.h"
#include "src/ui/app/user_state_sync/user_state_records_hooks.h"
#include "veltra/spawn.h"

namespace tavik::user_state_sync {

void install_user_state_records() {
  install_user_state_record_hooks(
      {.encode_snapshot = encode_local_user_state,
       .apply_snapshot = apply_user_state_snapshot,
       .after_pull = [](std::int64_t epoch) { veltra::spawn_detached(hydrate_read_state(epoch)); }});
}

}  // namespace tavik::user_state_sync
