#include "src/ui/app/render_screen.h"

#include "src/ui/le_login/le_login_screen.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::LeSignIn&, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  return veltra::component(le_login::LeLoginScreen, {.on_success = [h] { h.le_signed_in(); },
                                                     .on_back = [h] { h.le_sign_in_back(); }});
}

}  // namespace tavik::app
