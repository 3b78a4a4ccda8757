#pragma once
// A group's configuration read from the service once per run, and pushed
// back whole after a local change. A push is built from local state, so it
// waits for the group's first read of this run: sent before, it would
// overwrite the service's roles, owners and renames with what little the
// device holds. Main thread only.

#include <string_view>

#include "src/ui/state/group_config_sync/group_config_snapshot.h"

namespace tavik::group_config_sync {

// Nothing for a group whose configuration was read and applied in this run;
// otherwise a background fetch that applies it and marks the group (a call
// while a fetch runs starts another). A failed fetch leaves the group
// unmarked and a push that waited for it still waiting: the next read that
// succeeds sends it.
void ensure_group_config(std::string_view group_id);

// After a read in this run: sends the configuration built from local state
// (PUT /v1/groups/{group}/config) in a background task, once, without
// retry. Before: starts the read (unless one started for a push is still on
// its way), and when a read succeeds applies it with the local edits on top
// (with_local_edits, with the `edits` of every push that waited) and then
// sends. A change to the group's roles or owners names itself in `edits`:
// the read would otherwise replace it.
void push_group_config(std::string_view group_id, const ConfigEdits& edits = {});

}  // namespace tavik::group_config_sync
