#pragma once
// The long-press message menu: a dimmed backdrop and a bottom sheet with the
// quick reactions, the top group (reply, forward, delete, see who emoted,
// gift) and the bottom card (copy, save, pin, mention, report, member
// moderation, copy link). Shown while `menu_target` holds a message and the
// user may post in the chat (`may_post`); nothing otherwise. Main thread
// only.

#include "src/ui/chat_view/message_menu/message_menu_state.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

veltra::Element message_menu(const MessageMenuProps& p, const MessageMenuState& s, bool may_post);

}  // namespace tavik::chat_view
