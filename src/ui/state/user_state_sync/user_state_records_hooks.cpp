/*
 * Keeps one process-wide set of hooks, empty until installed; installing replaces the whole set,
 * and the push and the pull read it by reference at each use.
 */
#include "src/ui/state/user_state_sync/user_state_records_hooks.h"

#include <utility>
#include "veltra/hook_registry.h"

namespace tavik::user_state_sync {

namespace {
UserStateRecordHooks& installed() {
  static UserStateRecordHooks hooks;
  return hooks;
}
}  // namespace

void install_user_state_record_hooks(UserStateRecordHooks hooks) { installed() = std::move(hooks); }

const UserStateRecordHooks& user_state_record_hooks() { return installed(); }

VELTRA_REGISTER_HOOKS(UserStateRecordHooks, &installed(), encode_snapshot, apply_snapshot, after_pull);

}  // namespace tavik::user_state_sync
