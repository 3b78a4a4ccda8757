#pragma once
// A channel added on this device, created on the service in the background.
// Main thread only.

#include <string>

#include "veltra/task.h"

namespace tavik::channel_service {

inline constexpr std::int64_t kCreateRetryDelaysMs[] = {1000, 2000, 4000, 8000};

// POST of the channel (an empty category counts as "Channels"); nothing is
// sent for an empty group or name or a Welcome Lobby name. The created
// record joins the group's GROUP_CHANNELS_CACHE list. Retried after 1,
// 2, 4 and 8 s; when the fifth attempt fails the local key and the layout
// entry go and a notice says so, unless `quiet` (a group's default channel,
// created behind the user's back).
veltra::Task<void> create_group_channel(std::string group_id, std::string category, std::string name,
                                        std::string local_key, bool quiet = false);

}  // namespace tavik::channel_service
