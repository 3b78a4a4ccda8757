#pragma once
// Refreshing a group's channel access from the service. Each refresh of a
// group takes a new ticket; whichever refresh finishes, only the one holding
// the group's latest ticket may write, and never an answer older than the
// one applied before. Failures leave everything as it was and are not
// reported. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "src/ui/state/group_config_sync/channel_access_answer.h"
#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/global_state.h"

namespace tavik::group_config_sync {

using AppliedChannelAccessMap = std::map<std::string, AppliedChannelAccess, std::less<>>;
using ChannelAccessTickets = std::map<std::string, std::uint64_t, std::less<>>;

namespace detail {
inline AppliedChannelAccessMap nothing_applied() { return {}; }
}  // namespace detail

// Group id -> what its last applied answer wrote. Not stored: after a restart
// the first answer for a group replaces only the channels it lists.
inline veltra::GlobalSignal<AppliedChannelAccessMap> CHANNEL_ACCESS_APPLIED{detail::nothing_applied};

// Group id -> the ticket of its latest requested refresh. Emptied at
// sign-out, so a refresh still running for the last account writes nothing.
inline veltra::GlobalState<ChannelAccessTickets> CHANNEL_ACCESS_TICKETS;

// Ignored for a blank id. Otherwise takes the next ticket (from 1, never
// reused in this process), records it for the trimmed id and starts
// hydrate_channel_access in the background.
void refresh_channel_access(std::string_view group_id);

// Reads every page of the group's channel access (group_pages.h), checks the
// answer (channel_access_answer.h) and, when `ticket` is still the group's
// and the answer is current, replaces the channels the group's last answer
// wrote in CHANNEL_ACCESS with the answer's, with no wait between the ticket
// check and the write.
veltra::Task<void> hydrate_channel_access(std::string group_id, std::uint64_t ticket);

}  // namespace tavik::group_config_sync
