#pragma once
// The cloud copy of imported archive chats. Main thread only.

#include "veltra/task.h"

namespace tavik::archive_cloud {

// Walks the three archive sources and uploads their stored archive chats.
// No archive import stores chats yet, so there is nothing to upload and the
// task ends at once.
veltra::Task<void> archive_cloud_upload_task();

}  // namespace tavik::archive_cloud
