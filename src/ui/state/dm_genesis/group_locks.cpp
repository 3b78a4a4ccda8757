/*
 * Keeps the group locks in a global signal of their own, apart from the channel locks, and writes
 * only on a real change. Clearing a group closes the notice only if it shows that group, which is
 * narrower than clearing a channel.
 */
#include "src/ui/state/dm_genesis/group_locks.h"

#include <utility>

#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::dm_genesis {

void set_group_lock(std::string_view group_id, LockRecord record) {
  if (group_id.empty()) return;
  // Both fields are settled before the comparison: stored records have an empty copy, so a record
  // still carrying a text would never equal its entry and would be written again each time.
  record.copy.clear();
  record.group_id = std::string(group_id);
  const GroupLocks& locks = GROUP_LOCKS.peek();
  if (auto it = locks.find(group_id); it != locks.end() && it->second == record) return;
  GROUP_LOCKS.with_mut(
      [&](GroupLocks& all) { all.insert_or_assign(std::string(group_id), std::move(record)); });
}

void clear_group_lock(std::string_view group_id) {
  if (!GROUP_LOCKS.peek().contains(group_id)) return;
  GROUP_LOCKS.with_mut([&](GroupLocks& all) { all.erase(all.find(group_id)); });
  const auto& notice = ui_flags::GROUP_LOCK_NOTICE.peek();
  if (notice && notice->group_id == group_id) ui_flags::GROUP_LOCK_NOTICE.set(std::nullopt);
}

bool is_group_locked(std::string_view group_id) { return GROUP_LOCKS.peek().contains(group_id); }

std::optional<LockRecord> group_lock(std::string_view group_id) {
  const GroupLocks& locks = GROUP_LOCKS.peek();
  auto it = locks.find(group_id);
  if (it == locks.end()) return std::nullopt;
  return it->second;
}

}  // namespace tavik::dm_genesis
