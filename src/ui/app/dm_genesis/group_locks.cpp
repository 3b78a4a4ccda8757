/*
 * Keeps one lock record per group in the GROUP_LOCKS signal. Lookups peek, so a caller is not
 * subscribed to later changes.
 */
#include "src/ui/app/dm_genesis/group_locks.h"

#include <utility>

namespace tavik::dm_genesis {

void set_group_lock(std::string_view group_id, LockRecord record) {
  if (group_id.empty()) return;
  // Both fields are settled before the comparison, so a record that differs only in them counts as
  // unchanged and the signal is left alone.
  record.copy.clear();
  record.group_id = std::string(group_id);
  const GroupLocks& locks = GROUP_LOCKS.peek();
  if (auto it = locks.find(group_id); it != locks.end() && it->second == record) return;
  GROUP_LOCKS.with_mut(
      [&](GroupLocks& all) { all.insert_or_assign(std::string(group_id), std::move(record)); });
}

bool is_group_locked(std::string_view group_id) { return GROUP_LOCKS.peek().contains(group_id); }

std::optional<LockRecord> group_lock(std::string_view group_id) {
  const GroupLocks& locks = GROUP_LOCKS.peek();
  auto it = locks.find(group_id);
  if (it == locks.end()) return std::nullopt;
  return it->second;
}

}  // namespace tavik::dm_genesis
