#include "src/ui/app/render_screen.h"

#include <utility>

#include "src/ui/app/screen_parts.h"
#include "src/ui/chat_view/le_channel_select_view/le_channel_select_view.h"

namespace tavik::app {

using veltra::Element;

// a: the inspected account, b: the group, c: its name.
Element render_screen(const screens::LeChannelSelect& s, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  chat_view::le_channel_select_view::LeChannelSelectViewProps props;
  props.target = s.a;
  props.group_id = s.b;
  props.title = s.c;
  props.on_back = [h] { h.le_channel_select_back(); };
  props.on_open_channel = [h, group = std::pair(s.b, s.c)](std::string channel_id, std::string name) {
    h.open_channel_chat(std::move(channel_id), std::move(name), group);
  };
  return veltra::component(chat_view::le_channel_select_view::LeChannelSelectView, std::move(props));
}

}  // namespace tavik::app
