#pragma once
// The retry loop every role, power, colour, access and Agreed write shares:
// attempts after the delays 0, 1000, 2000, 4000 and 8000 ms, each one
// deciding whether the write is over, goes on, or gives up. Main thread only.

#include <cstddef>
#include <functional>
#include <optional>

#include "src/ui/roles_api/role_call.h"
#include "src/ui/state/role_sync/role_definition_sync.h"
#include "veltra/task.h"

namespace tavik::role_sync {

struct AttemptEnd {
  enum class Step : std::uint8_t {
    Done,    // saved, or superseded by a newer change: ends silently
    Retry,   // the next attempt, if there is one
    GiveUp,  // no retry can help
  };
  Step step = Step::Retry;
  roles_api::RoleCallError outcome = roles_api::RoleCallError::of(roles_api::RoleCallError::Kind::Retryable);

  static AttemptEnd done() {
    return {Step::Done, roles_api::RoleCallError::of(roles_api::RoleCallError::Kind::Ok)};
  }
  static AttemptEnd retry(roles_api::RoleCallError outcome) { return {Step::Retry, outcome}; }
  static AttemptEnd give_up(roles_api::RoleCallError outcome) { return {Step::GiveUp, outcome}; }
  // Ok ends; Denied and Rejected give up; MissingRole and Retryable retry.
  static AttemptEnd of(roles_api::RoleCallError outcome) {
    if (outcome.ok()) return done();
    return outcome.is_final_refusal() ? give_up(outcome) : retry(outcome);
  }
};

using Attempt = std::function<veltra::Task<AttemptEnd>(std::size_t attempt)>;

// Runs the attempts (numbered from 0) on the schedule. The outcome to give
// up with (the last attempt's once all five failed), or none when the write
// ended silently.
veltra::Task<std::optional<roles_api::RoleCallError>> run_attempts(Attempt attempt);

}  // namespace tavik::role_sync
