#pragma once
// The host's log target.

#include <memory>

#include "veltra/logging.h"

namespace tavik::desktop_host {

inline std::shared_ptr<spdlog::logger> host_log() { return veltra::log::logger("desktop_host"); }

}  // namespace tavik::desktop_host
