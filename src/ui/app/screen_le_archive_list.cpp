#include "src/ui/app/render_screen.h"

#include "src/ui/app/screen_parts.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::LeArchiveList&, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  return stand_in("screen-le-archive-list", "Archived chats", [h] { h.le_archive_list_back(); });
}

}  // namespace tavik::app
