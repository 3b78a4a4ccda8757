/*
 * Wraps run_host between opening and closing the client store; the name passed to both init calls
 * is the same constant, so the early read and the run use one database.
 */
#include "desktop_host/host_with_store.h"

#include <utility>

#include "client_store/init.h"
#include "client_store/store_tasks.h"
#include "desktop_host/host_log.h"

namespace tavik::desktop_host {

void begin_reading_store() {
  app_client_store::init(kStoreDatabaseName);
  app_client_store::begin_store_read();
}

int run_host_with_store(RootFactory make_root, Config config) {
  app_client_store::init(kStoreDatabaseName);
  const int code = run_host(std::move(make_root), std::move(config));
  // Writes of the last half second would be lost otherwise.
  if (auto flushed = app_client_store::flush_now(); !flushed) {
    host_log()->warn("the client store's last changes were not written");
  }
  // Closes even after a failed flush, and the caller still gets the host's exit code.
  app_client_store::close_store();
  return code;
}

}  // namespace tavik::desktop_host
