/*
 * Runs the attempts of one write in order on the shared delays and reduces their ends to a single
 * result: nothing, or the outcome to give up with.
 */
#include "src/ui/state/role_sync/retry_loop.h"

#include <utility>

#include "veltra/time.h"

namespace tavik::role_sync {

veltra::Task<std::optional<roles_api::RoleCallError>> run_attempts(Attempt attempt) {
  roles_api::RoleCallError last = roles_api::RoleCallError::of(roles_api::RoleCallError::Kind::Retryable);
  for (std::size_t i = 0; i < kRoleSyncRetryDelaysMs.size(); ++i) {
    if (kRoleSyncRetryDelaysMs[i] > 0) co_await veltra::sleep(kRoleSyncRetryDelaysMs[i]);
    const AttemptEnd end = co_await attempt(i);
    switch (end.step) {
      case AttemptEnd::Step::Done:
        co_return std::nullopt;
      case AttemptEnd::Step::GiveUp:
        co_return end.outcome;
      case AttemptEnd::Step::Retry:
        // Kept as the reason to report if no attempt follows; the break leaves the switch, not the
        // loop.
        last = end.outcome;
        break;
    }
  }
  co_return last;
}

}  // namespace tavik::role_sync
