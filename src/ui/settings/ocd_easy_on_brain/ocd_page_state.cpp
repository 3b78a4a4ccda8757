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
  return OcdPageState{
      .pin_dialog_open = use_signal(false),
      .current_pin = use_signal([] { return std::string(); }),
      .current_pin_verified = use_signal(false),
      .new_pin = use_signal([] { return std::string(); }),
      .confirm_pin = use_signal([] { return std::string(); }),
      .confirm_field_active = use_signal(false),
      .pin_error = use_signal([] { return Text(); }),
      .reset_box_open = use_signal(false),
      .reset_email = use_signal([] { return std::string(); }),
      .reset_sending = use_signal(false),
      .reset_cooldown_secs = use_signal([] { return std::int64_t{0}; }),
      .reset_message = use_signal([] { return Text(); }),
  };
}

void use_ocd_page_effects(const OcdPageState& state) {
  veltra::use_effect([state] {
    if (state.current_pin.read().size() == 6 && !state.current_pin_verified.read()) check_current_pin(state);
  });
  veltra::use_effect([state] {
    if (state.new_pin.read().size() == 6 && !state.confirm_field_active.read()) advance_keypad(state);
  });
  veltra::use_effect([state] {
    const std::int64_t seen = state.reset_cooldown_secs.read();
    if (seen < 1) return;
    // Each tick lowers the value it saw; a value set meanwhile starts its own.
    veltra::spawn([state, seen]() -> veltra::Task<void> {
      co_await veltra::sleep(1000);
      if (state.reset_cooldown_secs.peek() == seen) state.reset_cooldown_secs.set(seen - 1);
    });
  });
}

}  // namespace tavik::ocd_easy_on_brain
