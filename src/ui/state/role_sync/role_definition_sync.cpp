/*
 * Brings one role definition to the server through the shared retry loop, and reports a final
 * failure both in the log and in the notice shown to the user.
 */
#include "src/ui/state/role_sync/role_definition_sync.h"

#include <fmt/format.h>

#include <string_view>

#include "src/ui/group_notices/role_sync_failure.h"
#include "src/ui/roles_api/role_definitions.h"
#include "src/ui/state/role_sync/retry_loop.h"
#include "veltra/logging.h"

namespace tavik::role_sync {

veltra::Task<void> sync_role_definition(std::string group_id, std::string role_id, std::string role_name,
                                        RoleDefinitionOp op) {
  // Null for a delete. It points into `op`, which the coroutine holds by value, so it stays valid
  // across the awaits.
  const auto* create = std::get_if<RoleDefinitionOp::Create>(&op.change);
  const std::string_view verb = create ? "create" : "delete";
  // The lambda may capture by reference because run_attempts is awaited right here, within the
  // life of these locals.
  const std::optional<roles_api::RoleCallError> gave_up =
      co_await run_attempts([&](std::size_t) -> veltra::Task<AttemptEnd> {
        if (create)
          co_return AttemptEnd::of(
              co_await roles_api::create_role(group_id, role_id, create->hoist, create->position));
        co_return AttemptEnd::of(co_await roles_api::delete_role(group_id, role_id));
      });
  // No outcome means that the role was saved or deleted, so nothing is reported.
  if (!gave_up) co_return;
  const roles_api::RoleCallError outcome = *gave_up;
  veltra::log::logger("role_sync")
      ->error("role-definition-sync: the gateway did not {} this role group={} role={} outcome={}", verb,
              group_id, role_id, static_cast<int>(outcome.kind));
  group_notices::show_role_sync_failure(
      fmt::format("Couldn\u2019t {} the role \u201c{}\u201d on the server. {}", verb, role_name,
                  roles_api::role_outcome_text(outcome)));
}

}  // namespace tavik::role_sync
