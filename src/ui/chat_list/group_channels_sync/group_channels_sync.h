#pragma once
// A group's channel list read into the chat list's channel cache. Main
// thread only.

#include <string>

#include "veltra/task.h"

namespace tavik::group_channels_sync {

// Replaces the group's entry of the channel cache with the list read now; a
// failed read leaves it as it was.
veltra::Task<void> refresh_group_channels_task(std::string group_id);

}  // namespace tavik::group_channels_sync
