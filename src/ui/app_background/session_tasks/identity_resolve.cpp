#include "src/ui/app_background/session_tasks/identity_resolve.h"

#include "veltra/logging.h"
#include "veltra/time.h"

namespace tavik::session_tasks {

veltra::Task<void> identity_resolve_task() {
  for (int pass = 0; pass < kIdentityResolvePasses; ++pass) {
    co_await veltra::sleep(pass == 0 ? kIdentityResolveFirstDelay : kIdentityResolveDelay);
    // The notes chat is the only entry the pass is given; it names no peer.
    veltra::log::logger("session")->debug("identity_resolve_task: pass {} has no DM to resolve", pass + 1);
  }
}

}  // namespace tavik::session_tasks
