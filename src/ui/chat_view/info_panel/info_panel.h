#pragma once
// The info panel over the chat screen: a header with the search bar, its
// scope chip and the filter menu (or the title "Group Info" on the
// standalone group-info screen), the counted tabs, and the active tab's
// content: the members, the pins, the search's result cards, the shared
// media, links and files. Built only while the panel is open. The "Group
// Info" tab's content is the group screen's own. Main thread only.

#include "src/ui/chat_view/mod/chat_view_props.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "src/ui/chat_view/mod/info_panel_model.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

// Empty while the panel is shut.
veltra::Element info_panel(const ChatViewProps& p, const ChatViewState& s);

// The lists of the tabs (info_panel_lists.cpp).
struct PanelListContext {
  const ChatViewProps* props = nullptr;
  ChatViewState state;
  std::string group_key;  // the group id, else the chat id
};
veltra::Element members_tab(const PanelListContext& c);
veltra::Element pinned_tab(const PanelListContext& c);
veltra::Element messages_tab(const PanelListContext& c, const PanelLists& lists);
veltra::Element media_tab(const PanelLists& lists);
veltra::Element links_tab(const PanelListContext& c, const PanelLists& lists);
veltra::Element files_tab(const PanelLists& lists);

}  // namespace tavik::chat_view
