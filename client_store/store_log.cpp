#include "client_store/store_log.h"

#include <spdlog/spdlog.h>

#include <mutex>

namespace app_client_store::detail {

std::shared_ptr<spdlog::logger> store_log() {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  // Looked up each time so that a logging set-up that replaces the target
  // (levels, sinks) is followed; only error paths log here.
  if (auto logger = spdlog::get("client_store")) return logger;
  auto logger = spdlog::default_logger()->clone("client_store");
  spdlog::register_logger(logger);
  return logger;
}

}  // namespace app_client_store::detail
