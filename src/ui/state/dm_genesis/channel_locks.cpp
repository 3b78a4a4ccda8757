/*
 * Keeps the channel locks in one global signal, keyed by channel id. Lookups peek and hand out
 * copies, so asking does not subscribe the caller. Writers compare first and call with_mut only
 * for a real change, because a write makes the readers of the signal render again.
 */
#include "src/ui/state/dm_genesis/channel_locks.h"

#include <utility>

#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::dm_genesis {

void set_channel_lock(std::string_view channel_id, LockRecord record) {
  const ChannelLocks& locks = CHANNEL_LOCKS.peek();
  if (auto it = locks.find(channel_id); it != locks.end() && it->second == record) return;
  CHANNEL_LOCKS.with_mut(
      [&](ChannelLocks& all) { all.insert_or_assign(std::string(channel_id), std::move(record)); });
}

bool has_dm_genesis_entry(std::string_view chat_id) { return CHANNEL_LOCKS.peek().contains(chat_id); }

void clear_channel_lock(std::string_view channel_id) {
  if (!CHANNEL_LOCKS.peek().contains(channel_id)) return;
  // The check above guarantees that find succeeds; erasing the end iterator would be undefined.
  CHANNEL_LOCKS.with_mut([&](ChannelLocks& all) { all.erase(all.find(channel_id)); });
  if (ui_flags::GROUP_LOCK_NOTICE.peek()) ui_flags::GROUP_LOCK_NOTICE.set(std::nullopt);
}

std::optional<LockRecord> channel_lock(std::string_view channel_id) {
  const ChannelLocks& locks = CHANNEL_LOCKS.peek();
  auto it = locks.find(channel_id);
  if (it == locks.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> channel_lock_copy(std::string_view channel_id) {
  // `lock` is a copy of the entry, so moving its text out leaves the map as it was.
  if (auto lock = channel_lock(channel_id)) return std::move(lock->copy);
  return std::nullopt;
}

}  // namespace tavik::dm_genesis
