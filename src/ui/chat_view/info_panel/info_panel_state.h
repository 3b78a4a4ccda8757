#pragma once
// The info panel's state: its tab, the search as typed, whether the search
// covers the group's other channels, the filter menu, and a members page
// asked for from the panel's footer, as one copyable bundle of signal
// handles. The chat view creates it once with its own state, so the panel
// keeps its tab and search while it is shut. Main thread only.

#include <cstdint>
#include <string>

#include "veltra/vdom/signal.h"

namespace tavik::chat_view::info_panel {

struct InfoPanelState {
  veltra::Signal<std::uint8_t> info_tab;
  veltra::Signal<std::string> info_search_query;
  veltra::Signal<bool> search_all_channels;
  veltra::Signal<bool> filter_menu_open;
  veltra::Signal<bool> members_loading;

  bool operator==(const InfoPanelState&) const = default;
};

// Creates the state in its fixed order (call at the top of a body).
InfoPanelState use_info_panel_state();

}  // namespace tavik::chat_view::info_panel
