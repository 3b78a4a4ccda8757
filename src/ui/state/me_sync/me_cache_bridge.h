#pragma once
// Lets page scripts ask for a fresh account record: the page gets
// window.__app_refresh_me, and each call of it runs sync_me here.

#include "veltra/task.h"

namespace tavik::me_sync {

// Runs until the page's channel ends or fails.
veltra::Task<void> install_me_cache_bridge();

}  // namespace tavik::me_sync
