#pragma once
// The group state's log target.

#include <memory>

#include <spdlog/spdlog.h>

#include "veltra/logging.h"

namespace tavik::group_events {

inline std::shared_ptr<spdlog::logger> group_events_log() {
  return veltra::log::logger("app::ui::app::groups");
}

}  // namespace tavik::group_events
