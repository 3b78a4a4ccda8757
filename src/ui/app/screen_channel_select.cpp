/*
 * Shows the channels of one group and turns the view's events into shell navigation. The group's
 * id and name come from the screen value, and the id also serves as the component key.
 */
#include "src/ui/app/render_screen.h"

#include <string>
#include <utility>

#include "src/ui/chat_list/channel_select_view/channel_select_view.h"
#include "src/ui/components/server_card/server_card.h"

namespace tavik::app {

using veltra::Element;

namespace {

// The screen of an open group, mounted anew for each group so that no
// group's layout is kept under another.
Element channel_select_screen(const screens::ChannelSelect& s, const ShellHandlers& h) {
  channel_select_view::ChannelSelectViewProps props;
  props.group_id = s.group_id;
  props.group_name = s.second;
  props.on_back = [h] { h.channel_select_back(kNoReturnTab); };
  // The id here comes from the view and may name another group, unlike the channel callback below,
  // which stays with this screen's group.
  props.on_select_group = [h](std::string group_id, std::string name) {
    h.open_group_from_chats(std::move(group_id), std::move(name));
  };
  // Copies the id and flag out of the screen, since the callback can run after this render has
  // ended.
  props.on_select_channel = [h, group_id = s.group_id, flag = s.flag_b](std::string channel) {
    h.open_group_channel(group_id, std::move(channel), flag);
  };
  props.on_header = [group_id = s.group_id, name = s.second] {
    components::open_server_card(group_id, name);
  };
  props.tab = HomeTab::Chats;
  props.on_select_tab = [h](HomeTab tab) { h.select_home_tab(tab); };
  return veltra::component(channel_select_view::ChannelSelectView, std::move(props), s.group_id);
}

}  // namespace

Element render_screen(const screens::ChannelSelect& s, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  return channel_select_screen(s, h);
}

}  // namespace tavik::app
