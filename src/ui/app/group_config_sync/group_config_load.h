#pragma once
// A group's configuration fetched once per run, and pushed back whole after a
// local change. Main thread only.

#include <string_view>

namespace tavik::group_config_sync {

// Nothing for a group whose configuration was fetched and applied in this
// run or whose fetch is still in flight; otherwise a background fetch that
// applies it (its owners) and marks the group. A failed fetch leaves the
// group unmarked.
void ensure_group_config_loaded(std::string_view group_id);

// Sends the group's configuration as last read back to the service in a
// background task (PUT /v1/groups/{group}/config); nothing for a group whose
// configuration was not read in this run.
void push_group_config(std::string_view group_id);

}  // namespace tavik::group_config_sync
