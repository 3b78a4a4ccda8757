#pragma once
// The page's staging stores of media bytes: the script prelude that opens
// them, and the deletion of a staged attachment. Main thread only.

#include <string>
#include <string_view>

#include "veltra/task.h"

namespace tavik::media_upload {

// The prelude of every page script that touches a staging store: the opener
// `openStagingDb(name, storeName)` (version 1, the store created on upgrade,
// failing with "idb_open", "idb_blocked" or "idb_open_timeout" after 5 s),
// `stagingTransaction`, `withStagingDb`, and the attachment staging store's
// `attachRawDb()` and `deleteAttachRaw(id)`.
std::string_view staging_db_script();

// Deletes one staged file from the attachment staging store
// ("app-chat-attach-raw", store "raw"). Failures are silent: the page's
// "ERR", a script that cannot run, an id that cannot be quoted.
veltra::Task<void> delete_attach_raw(std::string id);

}  // namespace tavik::media_upload
