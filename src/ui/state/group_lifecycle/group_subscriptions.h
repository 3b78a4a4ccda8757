#pragma once
// Subscribing to a group's realtime events and stopping them. Both open the
// realtime channel first when it is not open. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace tavik::group_lifecycle {

// One SubscribeGroups with the trimmed id alone and a sync request; nothing
// for a blank id.
void send_subscribe_group(std::string_view group_id);

// The ids trimmed, blanks dropped, sorted and without repeats, sent as
// UnsubscribeGroups frames of at most 100 ids; nothing when none is left.
void send_unsubscribe_groups(std::vector<std::string> group_ids);

}  // namespace tavik::group_lifecycle
