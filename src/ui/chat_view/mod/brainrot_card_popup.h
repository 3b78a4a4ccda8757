#pragma once
// The card popup: one catalogue card, centred over the chat screen, while
// `shown_brainrot_card` holds it (a gifted card's block sets it). The
// backdrop and "Close" empty it; a click on the card itself keeps it open.
// Main thread only.

#include <string>
#include <string_view>

#include "src/ui/chat_view/mod/chat_view_state.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

// Nothing while no card is shown.
veltra::Element brainrot_card_popup(const ChatViewState& s);

// The sprite address the picture may load: https, appmedia, data:image, or
// the catalogue's own assets under "/assets/brainrots/"; else "".
std::string card_sprite_src(std::string_view url);

// The rarity colour when it is a plain CSS colour, else the default frame.
std::string card_rarity_colour(std::string_view colour);

}  // namespace tavik::chat_view
