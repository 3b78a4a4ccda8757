/*
 * Loads and stores the device's offset from UTC in minutes, and turns it into labels and local
 * times. Stored or extreme values are range-checked at each step, falling back to 0 or an empty
 * string.
 */
#include "src/ui/state/device_time/device_time.h"

#include <limits>
#include <string>

#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::device_time {

std::int32_t load_device_tz_offset_minutes() {
  const auto stored = app_client_store::get_value<store::I64Value>(kDeviceTzOffsetMinutesKey);
  // Checked while still 64 bits wide, since the cast below would otherwise change the value.
  if (!stored || stored->value() < std::numeric_limits<std::int32_t>::min() ||
      stored->value() > std::numeric_limits<std::int32_t>::max()) {
    return 0;
  }
  return static_cast<std::int32_t>(stored->value());
}

void store_device_tz(std::int32_t offset_minutes) {
  store::I64Value offset;
  offset.set_value(offset_minutes);
  // Only the store is written; DEVICE_TZ_OFFSET_MINUTES keeps its value here.
  app_client_store::set_value(kDeviceTzOffsetMinutesKey, offset);
  local_store::store_put_bool(kDeviceTzDetectedKey, true);
}

std::string gmt_offset_label(std::int32_t minutes) {
  // Widened before negating, because the smallest 32-bit value has no positive counterpart.
  const std::int64_t a = minutes < 0 ? -static_cast<std::int64_t>(minutes) : minutes;
  std::string label = std::string("GMT") + (minutes >= 0 ? "+" : "-") + std::to_string(a / 60);
  // 330 gives "GMT+5:30", -65 gives "GMT-1:05" and 120 gives "GMT+2".
  if (const std::int64_t rest = a % 60; rest != 0) label += (rest < 10 ? ":0" : ":") + std::to_string(rest);
  return label;
}

std::int32_t device_tz_offset_seconds() {
  const std::int64_t seconds = std::int64_t{DEVICE_TZ_OFFSET_MINUTES.read()} * 60;
  // Offsets must stay under one day: 1439 minutes (86,340 seconds) pass, 1440 count as 0.
  if (seconds < -86'399 || seconds > 86'399) return 0;
  return static_cast<std::int32_t>(seconds);
}

std::string format_local_time(std::int64_t unix_seconds, std::string_view format) {
  std::int64_t local_seconds = 0;
  std::int64_t local_ms = 0;
  if (__builtin_add_overflow(unix_seconds, device_tz_offset_seconds(), &local_seconds) ||
      __builtin_mul_overflow(local_seconds, 1000, &local_ms)) {
    return {};
  }
  // The instant is already shifted by the offset, so formatting it as UTC prints local clock time.
  const auto local = models::datetime_from_unix_ms(local_ms);
  if (!local) return {};
  return models::format_utc_datetime(*local, format);
}

}  // namespace tavik::device_time
