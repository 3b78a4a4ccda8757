#pragma once
// The header row of the Home chat ("home"): no back button, a house icon, the
// title "Home" or, while the Outgoing tab is on, the Home/Outgoing switch, and
// the settings gear.

#include "src/ui/chat_view/mod/chat_view_props.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

veltra::Element home_header_row(const ChatViewProps& props);

}  // namespace tavik::chat_view
