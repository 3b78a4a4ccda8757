#pragma once
// Channels locked by moderation, each with the notice text the server sent
// and the group it belongs to. Filled by a send refused as "group_locked",
// cleared by the next successful send. In memory only: a lock of an earlier
// run is known again only when the server reports it again. Main thread only.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/state/ui_flags/notice_records.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::dm_genesis {

struct LockRecord {
  ui_flags::AppealStatus appeal;
  std::string copy;  // the server's notice text
  std::string group_id;
  std::string group_name;
  std::string group_handle;
  bool operator==(const LockRecord&) const = default;
};

using ChannelLocks = std::map<std::string, LockRecord, std::less<>>;

namespace detail {
inline ChannelLocks no_channel_locks() { return {}; }
}  // namespace detail

inline veltra::GlobalSignal<ChannelLocks> CHANNEL_LOCKS{detail::no_channel_locks};

// Inserts or replaces the channel's lock; an equal record writes nothing.
void set_channel_lock(std::string_view channel_id, LockRecord record);

// Removes the channel's lock; when there was one, also closes the group-lock
// notice, whichever group it shows.
void clear_channel_lock(std::string_view channel_id);

std::optional<LockRecord> channel_lock(std::string_view channel_id);
// The chat is locked: a chat opened from a list shows its group's notice.
bool has_dm_genesis_entry(std::string_view chat_id);
// The notice text of a locked channel.
std::optional<std::string> channel_lock_copy(std::string_view channel_id);

}  // namespace tavik::dm_genesis
