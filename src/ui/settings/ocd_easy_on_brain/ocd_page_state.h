#pragma once
// The state of the "OCD Easy on Brain" settings page. The settings screen
// owns it (use_ocd_page_state in its render, so it is rebuilt with the
// screen) and runs the page's three effects (use_ocd_page_effects): the
// current-PIN check on the sixth digit, the keypad's move to the confirm
// field, and the reset cool-down's tick. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "veltra/vdom/signal.h"

namespace tavik::ocd_easy_on_brain {

struct OcdPageState {
  veltra::Signal<bool> pin_dialog_open;
  veltra::Signal<std::string> current_pin;
  veltra::Signal<bool> current_pin_verified;
  veltra::Signal<std::string> new_pin;
  veltra::Signal<std::string> confirm_pin;
  veltra::Signal<bool> confirm_field_active;
  veltra::Signal<std::optional<std::string>> pin_error;
  veltra::Signal<bool> reset_box_open;
  veltra::Signal<std::string> reset_email;
  veltra::Signal<bool> reset_sending;
  veltra::Signal<std::int64_t> reset_cooldown_secs;
  veltra::Signal<std::optional<std::string>> reset_message;
  bool operator==(const OcdPageState&) const = default;
};

// Hooks: call in the owning component's render, in this order, every time.
OcdPageState use_ocd_page_state();
void use_ocd_page_effects(const OcdPageState& state);

}  // namespace tavik::ocd_easy_on_brain
