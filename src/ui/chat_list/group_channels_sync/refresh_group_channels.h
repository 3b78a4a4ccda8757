#pragma once
// Asking for a group's channel list again, cheaply enough to ask from every
// screen that finds it missing something. Main thread only.

#include <string_view>

namespace tavik::group_channels_sync {

// Starts a read of the group's channel list (refresh_group_channels_task).
// Unforced, nothing while a read of the group runs or after one for this
// account left the group in the channel cache; forced, a new read unless one
// runs. Nothing for a blank
// group id.
void refresh_group_channels(std::string_view group_id, bool forced);

}  // namespace tavik::group_channels_sync
