#include "src/ui/app/render_screen.h"

#include "src/ui/app/screen_parts.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::ArchiveImport& s, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  const ArchiveSourceByte source = s.source;
  return stand_in("screen-archive-import", "Import chats", [h, source] { h.archive_import_done(source); },
                  true, {}, {},
                  {action("archive_import_done", [h, source] { h.archive_import_done(source); }),
                   action("archive_import_to_list", [h, source] { h.archive_import_to_list(source); })});
}

}  // namespace tavik::app
