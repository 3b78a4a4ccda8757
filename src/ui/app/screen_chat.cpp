/*
 * Renders a direct chat with its current title, or leaves at once when the chat is with the user's
 * own account.
 */
#include "src/ui/app/render_screen.h"

#include <string>
#include <utility>

#include "src/ui/app/chat_screens.h"
#include "src/ui/app/screen_parts.h"
#include "src/ui/state/chat_open/self_account.h"
#include "veltra/spawn.h"
#include "veltra/vdom/html.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::Chat& s, const ScreenContext& c) {
  using namespace veltra::html;
  veltra::Signal<AppScreen> screen = c.screen;
  // return_tab is a raw byte, so it is cast to HomeTab only up to Settings; a larger value leads
  // to Chats.
  if (chat_open::is_self_account(s.chat_id)) {
    // A chat with oneself never stays open; the write waits for the render to end.
    const AppScreen back_to =
        home(s.return_tab <= static_cast<std::uint8_t>(HomeTab::Settings) ? static_cast<HomeTab>(s.return_tab)
                                                                          : HomeTab::Chats);
    veltra::spawn([screen, back_to]() -> veltra::Task<void> {
      screen.set(back_to);
      co_return;
    });
    // An empty element fills the place until the spawned write changes the screen.
    return div({});
  }
  // The screen is const, so a copy takes the live title.
  screens::Chat shown = s;
  shown.title = c.chat_title.read();
  return chat_view_screen(c.handlers, shown);
}

}  // namespace tavik::app
