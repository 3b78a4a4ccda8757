/*
 * Draws a gate switch and handles its click. The row shows the signal's value, and a click writes
 * that signal, so the row is redrawn through its subscription and keeps no state of its own.
 */
#include "src/ui/settings/rows/settings_row_toggle.h"

#include <utility>

#include "src/ui/components/toggle.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/toast/le_refusal.h"
#include "src/ui/state/user_state_sync/user_state_push.h"
#include "veltra/vdom/html.h"

namespace tavik::settings {

void on_gate_switch_click(const SettingsRowToggleProps& props) {
  if (toast::refuse_in_le_mode()) return;
  // Checked again although the toggle is disabled without a PIN, as the PIN may have gone since
  // the row was drawn.
  if (!pin_gate::OCD_PIN_HASH.peek()) return;
  const bool next = !props.gate.peek();
  props.gate.set(next);
  pin_gate::set_ocd_gate_enabled(props.action, next);
  user_state_sync::schedule_user_state_push();
  // Called last, so a listener such as login_pin_switched runs once the new value is in place.
  if (props.on_change) props.on_change(next);
}

veltra::Element settings_row_toggle(SettingsRowToggleProps props) {
  using namespace veltra::html;
  // Without a PIN the && stops before gate.read(), so the row isn't subscribed to the switch then.
  const bool shown = props.pin_set && props.gate.read();
  std::string line = "padding: 14px;";
  if (!props.is_last) line += " border-bottom: 0.5px solid var(--tc-separator);";
  line += " display: flex; align-items: center; gap: 12px;";
  // Copied out first, because props is moved into the click closure below while the element still
  // needs these texts.
  const std::string action = props.action;
  const std::string title = props.title;
  const std::string subtitle = props.subtitle;
  components::ToggleProps toggle{.checked = shown,
                                 .disabled = !props.pin_set,
                                 .on_change = [props = std::move(props)] { on_gate_switch_click(props); }};
  return div({key(action), attr("data-setting", action), style(line)},
             div({style("flex: 1; min-width: 0;")}, div({style("font-size: 14px; font-weight: 600;")}, title),
                 div({style("margin-top: 4px; font-size: 12px; color: var(--tc-text-secondary); line-height: "
                            "1.45;")},
                     subtitle)),
             veltra::component(components::Toggle, std::move(toggle)));
}

}  // namespace tavik::settings
