#include "src/ui/app/render_screen.h"

#include "src/ui/app/screen_parts.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::LeSignIn&, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  return stand_in("screen-le-sign-in", "Law Enforcement sign in", [h] { h.le_sign_in_back(); }, true, {}, {},
                  {action("le_signed_in", [h] { h.le_signed_in(); })});
}

}  // namespace tavik::app
