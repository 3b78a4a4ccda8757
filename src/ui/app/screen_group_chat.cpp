#include "src/ui/app/render_screen.h"

#include <string>
#include <utility>

#include "src/ui/app/screen_parts.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_view/mod/chat_view_props.h"
#include "src/ui/groups_api/group_display.h"

namespace tavik::app {

using veltra::Element;

namespace {

// A group channel is titled by its cached name, else by its id.
std::string channel_title(const std::string& group_id, const std::string& channel_id) {
  auto name = chat_list::cached_channel_name(group_id, channel_id);
  return name && !name->empty() ? std::move(*name) : channel_id;
}

}  // namespace

Element render_screen(const screens::GroupChat& s, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  chat_view::ChatViewProps props;
  props.chat_id = s.channel_id;
  props.title = channel_title(s.group_id, s.channel_id);
  props.group_id = s.group_id;
  props.group_name = groups_api::lookup_group_display(s.group_id).name;
  props.is_group = true;
  props.callbacks.on_back = [h, s] { h.group_chat_back(s); };
  screens::Chat channel;
  channel.chat_id = s.channel_id;
  channel.title = props.title;
  channel.group = std::pair(s.group_id, props.group_name);
  props.callbacks.on_title_tap = [h, channel] { h.open_group_info(channel); };
  props.callbacks.on_open_contact = [h, group = s.group_id](std::string account, std::string name, bool) {
    h.navigate_with_screen_copy_handler(contact_of(std::move(account), std::move(name), group));
  };
  // A member row of the info panel opens the member's card in its group.
  auto open_member = [h, group = s.group_id](std::string account, std::string name, std::string row_group) {
    if (row_group.empty()) row_group = group;
    h.navigate_with_screen_copy_handler(
        contact_of(std::move(account), std::move(name), std::move(row_group)));
  };
  props.callbacks.on_member_avatar_tap = open_member;
  props.callbacks.on_member_name_tap = open_member;
  return chat_screen(std::move(props));
}

}  // namespace tavik::app
