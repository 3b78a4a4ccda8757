#pragma once
// The realtime channel's log target.

#include <memory>

#include <spdlog/spdlog.h>

#include "veltra/logging.h"

namespace tavik::call_runtime {

// Looked up once: the lookup takes a lock, and every inbound frame logs.
inline const std::shared_ptr<spdlog::logger>& realtime_log() {
  static const auto log = veltra::log::logger("app::ui::call_runtime");
  return log;
}

}  // namespace tavik::call_runtime
