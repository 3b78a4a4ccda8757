#pragma once
// The channels whose last send was refused because the recipient blocks the
// user: the send path adds a channel on such a refusal and removes it on the
// next accepted send; the chat view follows the set. In memory only, empty
// again for every account. Main thread only.

#include <set>
#include <string>
#include <string_view>

#include "veltra/vdom/global_signal.h"

namespace tavik::dm_genesis {

using SendBlockedChannels = std::set<std::string, std::less<>>;

namespace detail {
inline SendBlockedChannels no_blocked_sends() { return {}; }
}  // namespace detail

inline veltra::GlobalSignal<SendBlockedChannels> DM_SEND_BLOCKED{detail::no_blocked_sends};

// Adding a channel already there, or removing one that is not, writes
// nothing.
void mark_dm_send_blocked(std::string_view channel_id);
void clear_dm_send_blocked(std::string_view channel_id);

// A reactive read: a component that asks re-renders when the set changes.
bool is_dm_send_blocked(std::string_view channel_id);

}  // namespace tavik::dm_genesis
