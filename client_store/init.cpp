/*
 * Holds the process's database name behind a mutex, so it can be read from any thread. The first
 * init fixes the name and later calls are only compared with it, until a reset makes the next init
 * count as the first again.
 */
#include "client_store/init.h"

#include <fmt/core.h>

#include <mutex>

#include "client_store/state_reset.h"
#include "veltra/fatal.h"
#include "wire/protobuf_log.h"

namespace app_client_store {

namespace {

std::mutex g_mutex;
std::optional<std::string> g_db_name;  // guarded by g_mutex

}  // namespace

void init(std::string_view name) {
  tavik::wire::route_protobuf_logs();
  std::lock_guard lock(g_mutex);
  if (!g_db_name) {
    g_db_name.emplace(name);
    return;
  }
  if (*g_db_name != name) {
    veltra::fatal(fmt::format("app_client_store::init called twice with different db names: {} then {}",
                              *g_db_name, name));
  }
}

std::optional<std::string> db_name() {
  std::lock_guard lock(g_mutex);
  // Returned as a copy made under the lock; a reference would let the caller read the string after
  // the lock is released.
  return g_db_name;
}

void detail::reset_db_name() {
  std::lock_guard lock(g_mutex);
  g_db_name.reset();
}

}  // namespace app_client_store
