#pragma once
// ChannelSelectView: the screen of one group. A rail of the user's groups on
// the left; the group's header, search, edit switch, channel list and the tab
// bar on the right. Mount it keyed by group id: the layout, its default and
// its reconcile belong to the group it was mounted with. Main thread only.

#include <string>

#include "src/ui/state/app_screen/app_screen.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::channel_select_view {

struct ChannelSelectViewProps {
  std::string group_id;
  std::string group_name;
  veltra::Callback<> on_back;
  veltra::Callback<std::string, std::string> on_select_group;  // group id, name
  veltra::Callback<> on_header;
  // "welcome-lobby", a channel id, or "" for a channel the cache does not know.
  veltra::Callback<std::string> on_select_channel;
  app::HomeTab tab = app::HomeTab::Chats;
  veltra::Callback<app::HomeTab> on_select_tab;
  bool operator==(const ChannelSelectViewProps&) const = default;
};

veltra::Element ChannelSelectView(const ChannelSelectViewProps& props);

}  // namespace tavik::channel_select_view
