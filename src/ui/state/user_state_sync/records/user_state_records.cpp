/*
 * Wires the record code into the sync through a table of three callbacks: one encodes the local
 * state, one applies a received snapshot, and one starts follow-up loads as tasks tied to the
 * session.
 */
#include "src/ui/state/user_state_sync/records/user_state_records.h"

#include <utility>

#include "src/ui/state/friend_graph/friend_graph_hydrate.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/user_state_sync/records/read_state_pull.h"
#include "src/ui/state/user_state_sync/records/user_state_merge.h"
#include "src/ui/state/user_state_sync/records/user_state_snapshot.h"
#include "src/ui/state/user_state_sync/user_state_records_hooks.h"
#include "veltra/spawn.h"

namespace tavik::user_state_sync {

void install_user_state_records() {
  install_user_state_record_hooks({.encode_snapshot = encode_local_user_state,
                                   .apply_snapshot = apply_user_state_snapshot,
                                   .after_pull = [](std::int64_t epoch) {
                                     identity::spawn_for_session(hydrate_read_state(epoch));
                                     // The account is looked up when the hook runs, not when it is
                                     // installed. With nobody signed in, the friend graph is
                                     // skipped and only the read state is fetched.
                                     if (auto account = identity::signed_in_account_id())
                                       identity::spawn_for_session(
                                           friend_graph::hydrate_friend_graph(std::move(*account)));
                                   }});
}

}  // namespace tavik::user_state_sync
