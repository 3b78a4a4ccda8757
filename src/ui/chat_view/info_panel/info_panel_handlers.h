#pragma once
// The handlers of the info panel and the invite sheet, by effect. Tasks a
// handler starts outlive the view and write into it only while it lives.
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "src/ui/chat_view/mod/chat_view_props.h"
#include "src/ui/chat_view/mod/chat_view_state.h"

namespace tavik::chat_view {

void on_info_search_input(const ChatViewState& s, std::string_view text);
void on_info_search_clear(const ChatViewState& s);
void on_filter_toggle(const ChatViewState& s);
// The backdrop and each of the three filter rows: the menu closes, nothing
// else changes.
void on_filter_close(const ChatViewState& s);
void on_info_tab(const ChatViewState& s, std::uint8_t index);
// In group-info mode the view's on_back; else the panel closes and forgets
// its search and its channel scope.
void on_info_back(const ChatViewProps& p, const ChatViewState& s);

// The header's ways into the panel: the picture (all channels, the search
// cleared), the title (this channel, the search kept), and Search (an empty
// search). Each opens the panel on its first tab.
void open_info_panel_from_picture(const ChatViewState& s);
void open_info_panel_from_title(const ChatViewState& s);
void open_info_panel_for_search(const ChatViewState& s);

// The footer: the next members page, once at a time; the flag shows it.
void on_load_more_members(const ChatViewState& s, std::string_view group_id);
// The gear: the member becomes the role picker's target.
void on_member_gear(const ChatViewState& s, std::string_view member_id, std::string_view display_name);
// The avatar or the name: the row's contact callback, only with an account.
void on_member_contact(const veltra::Callback<std::string, std::string, std::string>& callback,
                       std::string_view account_id, std::string_view display_name, std::string_view group_id);

// The invite sheet: opened by "Invite people", shut by the backdrop and
// "Close"; a friend's row adds the friend unless already a member; "Copy
// link" shuts the sheet, copies the link and shows "Copied!" for a moment.
void on_invite_open(const ChatViewState& s, std::string_view group_id);
void on_invite_close(const ChatViewState& s);
void on_invite_row(std::string_view group_id, std::string_view account_id, std::string_view display_name,
                   bool in_group);
void on_invite_copy_link(const ChatViewState& s, std::string_view group_id);

}  // namespace tavik::chat_view
