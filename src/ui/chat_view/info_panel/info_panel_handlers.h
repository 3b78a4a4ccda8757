#pragma once
// The handlers of the info panel, by effect. Tasks a handler starts outlive
// the view and write into it only while it lives. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_view/info_panel/info_panel.h"
#include "src/ui/chat_view/info_panel/info_panel_state.h"
#include "src/ui/chat_view/member_role_picker/member_role_picker_modal.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::info_panel {

void on_info_search_input(const InfoPanelState& s, std::string_view text);
void on_info_search_clear(const InfoPanelState& s);
void on_filter_toggle(const InfoPanelState& s);
// The backdrop and each of the three filter rows: the menu closes, nothing
// else changes.
void on_filter_close(const InfoPanelState& s);
void on_info_tab(const InfoPanelState& s, std::uint8_t index);
// In group-info mode the screen's on_back; else the panel closes and forgets
// its search and its channel scope.
void on_info_back(const InfoPanelProps& p);

// The footer: the next members page, once at a time; the flag shows it.
void on_load_more_members(const InfoPanelState& s, std::string_view group_id);
// The gear: the member becomes the role picker's target.
void on_member_gear(const veltra::Signal<std::optional<member_role_picker::PickerTarget>>& target,
                    std::string_view member_id, std::string_view display_name);
// The avatar or the name: the row's contact callback, only with an account.
void on_member_contact(const veltra::Callback<std::string, std::string, std::string>& callback,
                       std::string_view account_id, std::string_view display_name, std::string_view group_id);

}  // namespace tavik::chat_view::info_panel
