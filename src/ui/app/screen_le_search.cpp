#include "src/ui/app/render_screen.h"

#include "src/ui/app/screen_parts.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::LeSearch&, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  return stand_in("screen-le-search", "Law Enforcement search", [h] { h.account_back(); });
}

}  // namespace tavik::app
