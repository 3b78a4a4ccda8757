#include "src/ui/app/render_screen.h"

#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/app/screen_parts.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::Account&, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  const bool le = le_mode::is_le_mode_active();
  return stand_in(le ? "screen-le-account" : "screen-account", "Account", [h] { h.account_back(); });
}

}  // namespace tavik::app
