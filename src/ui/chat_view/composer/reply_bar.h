#pragma once
// The bar above the composer while the user replies to a message: "Reply",
// the quoted preview under it, and a close control that drops the reply.
// Main thread only.

#include "src/ui/chat_view/composer/composer_state.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

// Nothing while no reply is chosen.
veltra::Element reply_bar(const ComposerState& s);

}  // namespace tavik::chat_view
