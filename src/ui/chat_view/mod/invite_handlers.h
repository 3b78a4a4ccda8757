#pragma once
// The invite sheet's handlers: opened by "Invite people", shut by the
// backdrop and "Close"; a friend's row adds the friend unless already a
// member; "Copy link" shuts the sheet, copies the link and shows "Copied!"
// for a moment. Main thread only.

#include <string_view>

#include "src/ui/chat_view/mod/chat_view_state.h"

namespace tavik::chat_view {

void on_invite_open(const ChatViewState& s, std::string_view group_id);
void on_invite_close(const ChatViewState& s);
void on_invite_row(std::string_view group_id, std::string_view account_id, std::string_view display_name,
                   bool in_group);
void on_invite_copy_link(const ChatViewState& s, std::string_view group_id);

}  // namespace tavik::chat_view
