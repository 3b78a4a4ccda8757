#pragma once
// The device's time-zone offset and the local times shown with it. The offset
// is a setting of its own (minutes east of UTC), not the system's zone.

#include <cstdint>
#include <string>
#include <string_view>

#include "client_store/stored_signal.h"

namespace tavik::device_time {

inline constexpr std::string_view kDeviceTzOffsetMinutesKey = "app.chat.device_tz_offset_minutes";

// The stored offset ("app.chat.device_tz_offset_minutes", I64Value) when it is
// present and fits in 32 bits, else 0.
std::int32_t load_device_tz_offset_minutes();

inline constexpr std::string_view kDeviceTzDetectedKey = "app.chat.device_tz_detected";

// Stores the offset and marks it as detected ("app.chat.device_tz_detected");
// setting DEVICE_TZ_OFFSET_MINUTES does both.
void store_device_tz(std::int32_t offset_minutes);

inline app_client_store::StoredSignal<std::int32_t> DEVICE_TZ_OFFSET_MINUTES{
    load_device_tz_offset_minutes, [](const std::int32_t& minutes) { store_device_tz(minutes); }};

// "GMT" + sign + hours, with ":" and two-digit minutes only when the offset
// is not whole hours: 0 -> "GMT+0", 330 -> "GMT+5:30", -180 -> "GMT-3".
std::string gmt_offset_label(std::int32_t minutes);

// The offset in seconds, or 0 when that is not within a day either way
// (-86,399 to 86,399). Reading it subscribes like reading the signal.
std::int32_t device_tz_offset_seconds();

// The instant `unix_seconds` in the device offset, formatted with a
// strftime-style template (models::format_utc_datetime); empty when the
// instant is out of range.
std::string format_local_time(std::int64_t unix_seconds, std::string_view format);

}  // namespace tavik::device_time
