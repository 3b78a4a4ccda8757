#include "src/ui/app/render_screen.h"

#include "src/ui/app/screen_parts.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::LeArchiveConversation& s, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  return stand_in("screen-le-archive-chat", "Archived chat",
                  [h, source = s.source] { h.le_archive_chat_back(source); });
}

}  // namespace tavik::app
