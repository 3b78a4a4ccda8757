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
  veltra::Signal<bool> pin_change_open;
  veltra::Signal<std::string> pin_new_text;
  veltra::Signal<std::string> pin_confirm_text;
  veltra::Signal<std::optional<std::string>> pin_error;
  veltra::Signal<bool> pin_confirm_active;
  veltra::Signal<std::string> pin_current_text;
  veltra::Signal<bool> pin_current_verified;
  veltra::Signal<bool> pin_reset_sending;
  veltra::Signal<std::optional<std::string>> pin_notice;
  veltra::Signal<std::int64_t> pin_reset_cooldown;  // seconds; the send button waits while above 0
  veltra::Signal<bool> pin_reset_open;
  veltra::Signal<std::string> pin_reset_email;
  bool operator==(const OcdPageState&) const = default;
};

// Hooks: call in the owning component's render, in this order, every time.
OcdPageState use_ocd_page_state();
void use_ocd_page_effects(const OcdPageState& state);

}  // namespace tavik::ocd_easy_on_brain
