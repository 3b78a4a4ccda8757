/*
 * Creates the page's signals and ties the PIN fields and the cool-down to the actions that follow
 * from them. Each effect subscribes to the signals it reads and runs again when they change. The
 * actions write those same signals, so every effect has a condition that ends the cycle.
 */
#include "src/ui/settings/ocd_easy_on_brain/ocd_page_state.h"

#include "src/ui/settings/ocd_easy_on_brain/ocd_page_actions.h"
#include "veltra/spawn.h"
#include "veltra/task.h"
#include "veltra/time.h"
#include "veltra/vdom/hooks.h"

namespace tavik::ocd_easy_on_brain {

OcdPageState use_ocd_page_state() {
  using veltra::use_signal;
  using Text = std::optional<std::string>;
  // Braced initialisers are evaluated in the order written, which keeps the hook calls in the same
  // order on every render.
  return OcdPageState{
      .pin_change_open = use_signal(false),
      .pin_new_text = use_signal([] { return std::string(); }),
      .pin_confirm_text = use_signal([] { return std::string(); }),
      .pin_error = use_signal([] { return Text(); }),
      .pin_confirm_active = use_signal(false),
      .pin_current_text = use_signal([] { return std::string(); }),
      .pin_current_verified = use_signal(false),
      .pin_reset_sending = use_signal(false),
      .pin_notice = use_signal([] { return Text(); }),
      .pin_reset_cooldown = use_signal([] { return std::int64_t{0}; }),
      .pin_reset_open = use_signal(false),
      .pin_reset_email = use_signal([] { return std::string(); }),
  };
}

void use_ocd_page_effects(const OcdPageState& state) {
  veltra::use_effect([state] {
    if (state.pin_current_text.read().size() == 6 && !state.pin_current_verified.read())
      check_current_pin(state);
  });
  // pin_confirm_active stops a repeat: once the keypad has moved on, later changes to the new PIN
  // don't move it again.
  veltra::use_effect([state] {
    if (state.pin_new_text.read().size() == 6 && !state.pin_confirm_active.read()) advance_keypad(state);
  });
  // Counts down by re-triggering itself: 300 becomes 299 after 1000 ms, that write runs the effect
  // again, and at 0 it returns without a new task.
  veltra::use_effect([state] {
    const std::int64_t seen = state.pin_reset_cooldown.read();
    if (seen < 1) return;
    // Each tick lowers the value it saw; a value set meanwhile starts its own.
    veltra::spawn([state, seen]() -> veltra::Task<void> {
      co_await veltra::sleep(1000);
      if (state.pin_reset_cooldown.peek() == seen) state.pin_reset_cooldown.set(seen - 1);
    });
  });
}

}  // namespace tavik::ocd_easy_on_brain
