#pragma once
// Groups locked by moderation, each with its appeal state and display texts.
// Chat opening consults it before it shows a group or a DM reached from a
// list. In memory only, like the channel locks. Main thread only.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/state/dm_genesis/channel_locks.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::dm_genesis {

using GroupLocks = std::map<std::string, LockRecord, std::less<>>;

namespace detail {
inline GroupLocks no_group_locks() { return {}; }
}  // namespace detail

inline veltra::GlobalSignal<GroupLocks> GROUP_LOCKS{detail::no_group_locks};

// Inserts or replaces the group's lock (its copy is always empty); nothing
// for an empty group id, and no write when an equal record is there.
void set_group_lock(std::string_view group_id, LockRecord record);

// Removes the group's lock; when there was one and the group-lock notice
// shows this group, also closes the notice.
void clear_group_lock(std::string_view group_id);

bool is_group_locked(std::string_view group_id);
std::optional<LockRecord> group_lock(std::string_view group_id);

}  // namespace tavik::dm_genesis
