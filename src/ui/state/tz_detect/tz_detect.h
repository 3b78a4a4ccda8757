#pragma once
// The device's time-zone offset as the page's clock reports it.

#include <cstdint>
#include <optional>

#include "veltra/task.h"

namespace tavik::tz_detect {

// Minutes east of UTC (UTC+8 gives 480); none when the page does not answer
// with a whole number.
veltra::Task<std::optional<std::int32_t>> detect_js_timezone_offset();

}  // namespace tavik::tz_detect
