#include "src/ui/app/render_screen.h"

#include "src/ui/app/screen_parts.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::ArchiveList& s, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  const ArchiveSourceByte source = s.source;
  return stand_in("screen-archive-list", "Archived chats", [h] { h.archive_list_back(); }, true, {}, {},
                  {action("archive_list_import", [h, source] { h.archive_list_import(source); })});
}

}  // namespace tavik::app
