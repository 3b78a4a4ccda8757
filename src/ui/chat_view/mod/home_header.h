#pragma once
// The header pieces of the two pseudo chats. The Home chat ("home"): no back
// button, a house icon that opens the privacy sheet, the title "Home" or,
// while the Outgoing tab is on, the Home/Outgoing switch, then the search
// icon, the settings gear and the "+" new-chat menu. The own notes ("self"):
// the Notes/System switch in place of the title.

#include "src/ui/chat_view/mod/chat_view_props.h"
#include "src/ui/chat_view/mod/header_handlers.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

veltra::Element home_header_row(const ChatViewProps& props, const HeaderContext& context);

// The own notes' picture: a bookmark, fixed markup.
inline constexpr const char* kNotesPictureIcon =
    "<svg width=\"22\" height=\"22\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#DBDEE1\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M19 21l-7-5-7 "
    "5V5a2 2 0 0 1 2-2h10a2 2 0 0 1 2 2z\"/></svg>";

// The Notes/System switch; System raises SELF_NOTES_SYSTEM_VIEW, whose list
// the shell hands the view.
veltra::Element notes_switch();

}  // namespace tavik::chat_view
