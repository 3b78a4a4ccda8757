#pragma once
// The forward sheet's slot of the chat screen: the sheet with its target
// rows (a group row expands into its channels), the "Copied!" pill, and the
// "Forward" notice dialog. Main thread only.

#include "src/ui/chat_view/message_menu/message_menu_state.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

veltra::Element forward_slot(const MessageMenuProps& p, const MessageMenuState& s);

}  // namespace tavik::chat_view
