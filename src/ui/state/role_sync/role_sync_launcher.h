#pragma once
// Where a role definition write runs: apart from the component whose
// handler asked for it, so closing the role picker or leaving the screen
// never cancels a write that has started. The texts and the operation move
// into the task; nothing waits for it, nothing can cancel it, and no outcome
// comes back (a final failure shows the role sync failure notice). Launches
// are not de-duplicated: two for one role run side by side. Main thread only.

#include <string>

#include "src/ui/state/role_sync/role_definition_sync.h"

namespace tavik::role_sync {

void spawn_role_definition_sync(std::string group_id, std::string role_id, std::string role_name,
                                RoleDefinitionOp op);

}  // namespace tavik::role_sync
