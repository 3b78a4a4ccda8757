/*
 * Supplies a coroutine body that does no work.
 */
#include "src/ui/archives/archive_cloud/archive_cloud_upload.h"

namespace tavik::archive_cloud {

// Without `co_return` this would be a plain function returning no task.
veltra::Task<void> archive_cloud_upload_task() { co_return; }

}  // namespace tavik::archive_cloud
