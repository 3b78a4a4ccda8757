#pragma once
// The bar above the composer while the user replies to a message: "Reply",
// the quoted preview under it, and a close control that drops the reply.
// Main thread only.

#include "src/ui/chat_view/mod/chat_view_state.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

// Nothing while no reply is chosen.
veltra::Element reply_bar(const ChatViewState& s);

}  // namespace tavik::chat_view
