#pragma once
// The header pieces of the two pseudo chats. The Home chat ("home"): no back
// button, a house icon that opens the privacy sheet, the title "Home" or,
// while the Outgoing tab is on, the Home/Outgoing switch, then the search
// icon, the settings gear and the "+" new-chat menu. The own notes ("self"):
// the Notes/System switch in place of the title.

#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/chat_view/mod/header_handlers.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

veltra::Element home_header_row(const ChatViewProps& props, const HeaderContext& context);

// The own notes' picture: a bookmark, fixed markup.

// The Notes/System switch; System raises SELF_NOTES_SYSTEM_VIEW, whose list
// the shell hands the view.
veltra::Element notes_switch();

}  // namespace tavik::chat_view
