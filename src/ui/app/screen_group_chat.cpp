/*
 * Hands the group chat screen as it is to the shared chat view builder.
 */
#include "src/ui/app/render_screen.h"

#include "src/ui/app/chat_screens.h"

namespace tavik::app {

veltra::Element render_screen(const screens::GroupChat& s, const ScreenContext& c) {
  return chat_view_screen(c.handlers, s);
}

}  // namespace tavik::app
