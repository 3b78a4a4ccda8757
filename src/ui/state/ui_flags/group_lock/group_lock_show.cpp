#include "src/ui/state/ui_flags/group_lock/group_lock_show.h"

#include <string>
#include <utility>

#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/dm_genesis/group_locks.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::ui_flags {

void show_group_lock_notice(std::string_view group_id) {
  if (GROUP_LOCK_NOTICE.peek()) return;
  GroupLockNotice notice;
  notice.group_id = std::string(group_id);
  const std::optional<dm_genesis::LockRecord> lock = dm_genesis::group_lock(group_id);
  if (lock) notice.appeal = lock->appeal;
  auto [name, handle] = groups_api::group_url_slug_of(group_id);
  // The texts kept with the lock stand in for what the group lists no longer know.
  notice.group_name = !name.empty() || !lock ? std::move(name) : lock->group_name;
  notice.group_handle = !handle.empty() || !lock ? std::move(handle) : lock->group_handle;
  GROUP_LOCK_NOTICE.set(std::move(notice));
}

}  // namespace tavik::ui_flags
