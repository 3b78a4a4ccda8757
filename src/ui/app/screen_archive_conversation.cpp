#include "src/ui/app/render_screen.h"

#include "src/ui/app/screen_parts.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::ArchiveConversation& s, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  return stand_in("screen-archive-chat", "Archived chat",
                  [h, source = s.source] { h.archive_chat_back(source); });
}

}  // namespace tavik::app
