#pragma once
// The lists of the info panel's tabs (info_panel_lists.cpp), each built from
// the panel's props and the model the panel made for this render. Main
// thread only.

#include <string>

#include "src/ui/chat_view/info_panel/info_panel.h"
#include "src/ui/chat_view/info_panel/info_panel_model.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::info_panel {

struct PanelListContext {
  const InfoPanelProps* props = nullptr;
  std::string group_key;  // the group id, else the chat id
};
veltra::Element members_tab(const PanelListContext& c);
veltra::Element pinned_tab(const PanelListContext& c);
veltra::Element messages_tab(const PanelListContext& c, const PanelModel& model);
veltra::Element media_tab(const PanelLists& lists);
veltra::Element links_tab(const PanelListContext& c, const PanelLists& lists);
veltra::Element files_tab(const PanelLists& lists);

}  // namespace tavik::chat_view::info_panel
