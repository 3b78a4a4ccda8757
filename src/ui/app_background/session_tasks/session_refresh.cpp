#include "src/ui/app_background/session_tasks/session_refresh.h"

#include "veltra/logging.h"
#include "veltra/time.h"

namespace tavik::session_tasks {

veltra::Task<void> ensure_fresh_session_async() {
  veltra::log::logger("session")->debug(
      "ensure_fresh_session_async: no renewal available; session kept as stored");
  co_return;
}

veltra::Task<void> session_heartbeat_task() {
  for (;;) {
    co_await veltra::sleep(kSessionHeartbeatPeriod);
    co_await ensure_fresh_session_async();
  }
}

}  // namespace tavik::session_tasks
