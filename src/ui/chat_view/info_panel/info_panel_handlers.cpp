/*
 * Carries out the panel's clicks and typing by writing its signals; the drawing code reads them
 * and redraws. The three ways in differ in which of tab, scope and query they reset, and leaving
 * through on_info_back clears the query and the scope for the next opening.
 */
#include "src/ui/chat_view/info_panel/info_panel_handlers.h"

#include <utility>

#include "src/models/white_space.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_member_pages.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"

namespace tavik::chat_view::info_panel {

void on_info_search_input(const InfoPanelState& s, std::string_view text) {
  s.info_search_query.set(std::string(text));
}

void on_info_search_clear(const InfoPanelState& s) { s.info_search_query.set(std::string()); }

void on_filter_toggle(const InfoPanelState& s) { s.filter_menu_open.set(!s.filter_menu_open.peek()); }

void on_filter_close(const InfoPanelState& s) { s.filter_menu_open.set(false); }

void on_info_tab(const InfoPanelState& s, std::uint8_t index) { s.info_tab.set(index); }

void on_info_back(const InfoPanelProps& p) {
  // Here the screen decides what back means, so open, the query and the scope are left alone.
  if (p.group_info_mode) {
    p.on_back();
    return;
  }
  p.open.set(false);
  p.state.info_search_query.set(std::string());
  p.state.search_all_channels.set(false);
}

void open_info_panel_from_picture(const InfoPanelState& s, const veltra::Signal<bool>& open) {
  s.info_tab.set(0);
  s.search_all_channels.set(true);
  s.info_search_query.set(std::string());
  // Raised last, so the panel's first build already finds the tab, scope and query in place.
  open.set(true);
}

void open_info_panel_from_title(const InfoPanelState& s, const veltra::Signal<bool>& open) {
  s.info_tab.set(0);
  s.search_all_channels.set(false);
  open.set(true);
}

// Leaves the tab and the scope as they were, so the panel comes up on the tab last used.
void open_info_panel_for_search(const InfoPanelState& s, const veltra::Signal<bool>& open) {
  s.info_search_query.set(std::string());
  open.set(true);
}

void on_load_more_members(const InfoPanelState& s, std::string_view group_id) {
  // One page at a time: a second tap while loading does nothing.
  if (s.members_loading.peek()) return;
  s.members_loading.set(true);
  identity::spawn_for_session(
      [loading = s.members_loading, group = std::string(group_id)]() -> veltra::Task<void> {
        co_await groups_api::load_more_group_members(group);
        // The signal may be gone by the time the page arrives, so it is checked before the write.
        if (loading.alive()) loading.set(false);
      });
}

void on_member_gear(const veltra::Signal<std::optional<member_role_picker::PickerTarget>>& target,
                    std::string_view member_id, std::string_view display_name) {
  target.set(member_role_picker::PickerTarget{.member_id = std::string(member_id),
                                              .display_name = std::string(display_name)});
}

void on_member_contact(const veltra::Callback<std::string, std::string, std::string>& callback,
                       std::string_view account_id, std::string_view display_name,
                       std::string_view group_id) {
  // An id of " a1 " is passed on as "a1"; one of spaces alone makes no call.
  const std::string account = models::trimmed(account_id);
  if (account.empty()) return;
  callback(account, std::string(display_name), std::string(group_id));
}

}  // namespace tavik::chat_view::info_panel
