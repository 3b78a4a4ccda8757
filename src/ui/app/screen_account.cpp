/*
 * Chooses between two account views by mode and gives both the same way back; only the ordinary
 * one is told whether the username is discoverable.
 */
#include "src/ui/app/render_screen.h"

#include "src/ui/profile/account_view/account_view.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::Account&, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  // Captures a copy of the handlers, not the reference.
  veltra::Callback<> on_back = [h] { h.account_back(); };
  if (le_mode::is_le_mode_active()) return veltra::component(profile::LeAccountView, {.on_back = on_back});
  return veltra::component(
      profile::AccountView,
      {.on_back = on_back, .username_discoverable = app_switches::DISCOVER_USERNAME.read()});
}

}  // namespace tavik::app
