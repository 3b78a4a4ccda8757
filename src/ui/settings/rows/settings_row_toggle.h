#pragma once
// One per-action gate switch line of the PIN settings page: a title, a
// 12 px subtitle and a Toggle on the right. Without a PIN the toggle is drawn
// off and disabled, whatever the switch holds. Reads the switch subscribing,
// in the caller's render. Main thread only.

#include <functional>
#include <string>

#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::settings {

struct SettingsRowToggleProps {
  veltra::Signal<bool> gate;  // one of the PIN gate's switches
  std::string title;
  std::string subtitle;
  std::string action;  // the gate's action key, e.g. "delete_message"
  bool pin_set = false;
  bool is_last = false;  // the last line of its card: no bottom border
  std::function<void(bool)> on_change = {};
};

veltra::Element settings_row_toggle(SettingsRowToggleProps props);

// The switch's click: refused with the toast in Law Enforcement mode;
// nothing without a stored PIN; otherwise the switch flips, is stored and
// pushed with the user state, and on_change hears the new value.
void on_gate_switch_click(const SettingsRowToggleProps& props);

}  // namespace tavik::settings
