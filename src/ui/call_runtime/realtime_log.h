#pragma once
// The realtime channel's log target.

#include <memory>

#include <spdlog/spdlog.h>

#include "veltra/logging.h"

namespace tavik::call_runtime {

inline std::shared_ptr<spdlog::logger> realtime_log() { return veltra::log::logger("app::ui::call_runtime"); }

}  // namespace tavik::call_runtime
