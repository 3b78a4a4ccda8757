#include "src/ui/state/role_sync/role_sync_launcher.h"

#include <utility>

#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"

namespace tavik::role_sync {

void spawn_role_definition_sync(std::string group_id, std::string role_id, std::string role_name,
                                RoleDefinitionOp op) {
  // Detached: it lives as long as the write, not as long as the caller; the
  // component tree itself lives for the whole process.
  identity::spawn_for_session([group_id = std::move(group_id), role_id = std::move(role_id),
                               role_name = std::move(role_name), op = std::move(op)]() -> veltra::Task<void> {
    co_await sync_role_definition(group_id, role_id, role_name, op);
  });
}

}  // namespace tavik::role_sync
