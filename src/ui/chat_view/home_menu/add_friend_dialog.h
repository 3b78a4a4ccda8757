#pragma once
// The Home chat's Add Friend dialog: the dial-code button and its list, the
// search input, the rows of the latest search (a tap opens the chat), the
// empty box and "Cancel". Shown while its flag is raised and the open chat
// is "home"; its state lives in the Home menu's state and survives closing. The
// search itself is started by the menu's effect on the query. Main thread
// only.

#include <cstdint>
#include <string>

#include "src/ui/chat_view/home_menu/home_menu.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::home_menu {

// "Cancel": closes the dialog and clears the query and the error.
void on_add_friend_cancel(const HomeMenuState& s);
// The search input: the query, with the error cleared.
void on_add_friend_input(const HomeMenuState& s, std::string text);
// A country row: picked, selected, the list closed and its search cleared.
void on_dial_row_pick(const HomeMenuState& s, std::uint32_t index);

struct AddFriendDialogProps {
  HomeMenuState state;
  veltra::Callback<std::string, std::string> open_chat;
  bool operator==(const AddFriendDialogProps&) const = default;
};
veltra::Element AddFriendDialog(const AddFriendDialogProps& props);

}  // namespace tavik::chat_view::home_menu
