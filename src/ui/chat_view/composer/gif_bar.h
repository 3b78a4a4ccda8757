#pragma once
// The bar above the composer while a GIF is staged to go with the text: its
// preview, "GIF attachment - " with its tags, its name, and a close control
// that unstages it. Main thread only.

#include "src/ui/chat_view/composer/composer_state.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

// Nothing while no GIF is staged.
veltra::Element gif_bar(const ComposerState& s);

}  // namespace tavik::chat_view
