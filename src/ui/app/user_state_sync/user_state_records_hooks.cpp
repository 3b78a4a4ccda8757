/*
 * Holds the single process-wide set of user-state record hooks, empty until installed; a later
 * install replaces the whole set, not single members.
 */
#include "src/ui/app/user_state_sync/user_state_records_hooks.h"

#include <utility>

namespace tavik::user_state_sync {

namespace {
UserStateRecordHooks& installed() {
  static UserStateRecordHooks hooks;
  return hooks;
}
}  // namespace

void install_user_state_record_hooks(UserStateRecordHooks hooks) { installed() = std::move(hooks); }

const UserStateRecordHooks& user_state_record_hooks() { return installed(); }

}  // namespace tavik::user_state_sync
