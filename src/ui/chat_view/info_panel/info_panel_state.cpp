/*
 * Creates the panel's five signals through hooks, unconditionally and in one fixed order; the
 * panel starts on tab 0 with an empty search.
 */
#include "src/ui/chat_view/info_panel/info_panel_state.h"

#include "veltra/vdom/hooks.h"

namespace tavik::chat_view::info_panel {

InfoPanelState use_info_panel_state() {
  InfoPanelState s;
  s.info_tab = veltra::use_signal(std::uint8_t{0});
  s.info_search_query = veltra::use_signal(std::string());
  s.search_all_channels = veltra::use_signal(false);
  s.filter_menu_open = veltra::use_signal(false);
  s.members_loading = veltra::use_signal(false);
  return s;
}

}  // namespace tavik::chat_view::info_panel
