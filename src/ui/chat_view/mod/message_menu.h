#pragma once
// The long-press message menu: a dimmed backdrop and a bottom sheet with the
// quick reactions, the top group (reply, forward, delete, see who emoted,
// gift) and the bottom card (copy, save, pin, mention, report, member
// moderation, copy link). Shown while `menu_target` holds a message and the
// user may post in the chat; nothing otherwise. Main thread only.

#include "src/ui/chat_view/mod/chat_view_props.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

veltra::Element message_menu(const ChatViewProps& p, const ChatViewState& s, const PostingGate& gate);

}  // namespace tavik::chat_view
