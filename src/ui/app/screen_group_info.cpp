#include "src/ui/app/render_screen.h"

#include <string>
#include <utility>

#include "src/ui/app/screen_parts.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/groups_api/group_display.h"

namespace tavik::app {

using veltra::Element;

// The group's info over its channel: the chat view in its group-info place,
// without a composer, keyed apart from the channel's own view.
Element render_screen(const screens::GroupInfo& s, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  chat_view::ChatViewProps props;
  props.chat_id = s.channel.chat_id;
  props.title = s.channel.title;
  props.group_id = s.group_id;
  props.group_name = s.group_name.empty() ? groups_api::lookup_group_display(s.group_id).name : s.group_name;
  props.is_group = true;
  props.hide_composer = true;
  props.open_group_info = true;
  props.callbacks.on_back = [h, s] { h.group_info_back(s); };
  props.callbacks.on_open_contact = [h, group = s.group_id](std::string account, std::string name, bool) {
    h.navigate_with_screen_copy_handler(contact_of(std::move(account), std::move(name), group));
  };
  props.callbacks.on_send_self_note = send_self_note;
  return veltra::component(chat_view::ChatView, std::move(props), "group-info-" + s.group_id);
}

}  // namespace tavik::app
