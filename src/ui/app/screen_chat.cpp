#include "src/ui/app/render_screen.h"

#include <string>
#include <utility>

#include "src/ui/app/chat_open/self_account.h"
#include "src/ui/app/home_feed/system_view.h"
#include "src/ui/app/screen_parts.h"
#include "src/ui/app/ui_flags/ui_flags.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "veltra/spawn.h"
#include "veltra/vdom/html.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::Chat& s, const ScreenContext& c) {
  using namespace veltra::html;
  const ShellHandlers& h = c.handlers;
  veltra::Signal<AppScreen> screen = c.screen;
  if (chat_open::is_self_account(s.chat_id)) {
    // A chat with oneself never stays open; the write waits for the render to end.
    const AppScreen back_to =
        home(s.return_tab <= static_cast<std::uint8_t>(HomeTab::Settings) ? static_cast<HomeTab>(s.return_tab)
                                                                          : HomeTab::Chats);
    veltra::spawn([screen, back_to]() -> veltra::Task<void> {
      screen.set(back_to);
      co_return;
    });
    return div({});
  }
  chat_view::ChatViewProps props;
  props.focus_message_id = s.focus_message_id;
  props.chat_id = s.chat_id;
  props.title = s.title;
  if (s.group) {
    props.group_id = s.group->first;
    props.group_name = s.group->second;
  }
  props.is_group = s.group.has_value();
  // A group channel's title opens the group's info screen.
  if (s.group) props.callbacks.on_title_tap = [h, s] { h.open_group_info(s); };
  props.callbacks.on_back = [h, s] { h.chat_back(s); };
  props.callbacks.on_open_contact = [h, group = props.group_id](std::string account, std::string name, bool) {
    h.navigate_with_screen_copy_handler(contact_of(std::move(account), std::move(name), group));
  };
  props.callbacks.on_open_chat = [h](std::string chat_id, std::string title) {
    h.open_chat_from_view(std::move(chat_id), std::move(title));
  };
  const bool system_view = s.chat_id == "self" && ui_flags::SELF_NOTES_SYSTEM_VIEW.read();
  if (system_view) props.preloaded_messages = chat_view::ChatMessageList{home_feed::self_notes_system_view()};
  return chat_screen(std::move(props), system_view);
}

}  // namespace tavik::app
