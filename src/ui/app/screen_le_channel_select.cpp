#include "src/ui/app/render_screen.h"

#include "src/ui/app/screen_parts.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::LeChannelSelect&, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  return stand_in("screen-le-channel-select", "Channels", [h] { h.le_channel_select_back(); });
}

}  // namespace tavik::app
