#pragma once
// The category section of the channel view: its header and one row per
// visible channel (layout order, search, visibility), with the edit controls
// and the "Add channel" row in edit mode. Keeps no state. Main thread only.

#include <string>
#include <vector>

#include "src/ui/chat_list/channel_select_view/view_state.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::channel_select_view {

struct SectionInput {
  std::string group_id;
  std::string category;
  ViewState state;
  bool may_manage = false;
  bool open_group = false;
  veltra::Callback<std::string> on_select_channel;
};

// The names the section lists: ordered, filtered by the query (display name
// or name) and by what the member may view.
std::vector<std::string> section_channel_names(const std::string& group_id, const std::string& category,
                                               const ChannelLayout& layout, const std::string& query);

// A channel's shown name: its local rename, else "Welcome Lobby" for the
// lobby, else the name.
std::string shown_channel_name(const std::string& group_id, const std::string& category,
                               const std::string& name);

veltra::Element channel_section(const SectionInput& in);

}  // namespace tavik::channel_select_view
