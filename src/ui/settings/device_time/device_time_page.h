#pragma once
// The "Device Time" sub-page: a box showing the device offset's GMT label
// that opens a list of the whole-hour offsets from +14 down to -12, each with
// a line of places in it. A pick sets DEVICE_TZ_OFFSET_MINUTES, stores it
// (again, even when unchanged, with the detected flag), closes the list and
// tells the service, whose answer is not waited for. In Law Enforcement mode
// a pick is refused with the toast. Main thread only.

#include <array>
#include <cstdint>
#include <string_view>

#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::settings_device_time {

struct TzOffsetPlaces {
  std::int32_t hours;
  std::string_view places;
};

// Descending by offset; the list shows them in this order.
extern const std::array<TzOffsetPlaces, 27> TZ_OFFSET_PLACES;

// The offset's hour, truncated toward zero (-570 minutes is hour -9).
std::int32_t selected_hour(std::int32_t offset_minutes);

// `tz_picker_open` lives with the settings screen.
void on_tz_box_click(veltra::Signal<bool> tz_picker_open);
void on_tz_backdrop_click(veltra::Signal<bool> tz_picker_open);
// The pick stores the offset and tells the service, which runs to its end
// even when the page is left at once.
void select_utc_offset_handler(veltra::Signal<bool> tz_picker_open, std::int32_t hours);

veltra::Element device_time_page(veltra::Signal<bool> tz_picker_open);

}  // namespace tavik::settings_device_time
