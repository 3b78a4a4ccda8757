#pragma once
// The Home chat's new-chat menu, as the chat view's frame sees it: the
// menu's state and effects (home_menu_state.h) and the three dialogs the
// frame places, each shown only while `home` (the open chat is "home") and
// its flag is raised. Main thread only.

#include <string>

#include "src/ui/chat_view/home_menu/home_menu_state.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::home_menu {

// Add Friend: a found row opens its chat by `open_chat` (chat id, title).
veltra::Element add_friend_dialog(bool home, const HomeMenuState& s,
                                  veltra::Callback<std::string, std::string> open_chat);
// New Group and Join Group.
veltra::Element new_group_dialog(bool home, const HomeMenuState& s);
veltra::Element join_group_dialog(bool home, const HomeMenuState& s);

}  // namespace tavik::chat_view::home_menu
