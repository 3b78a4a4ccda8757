#pragma once
// The card popup: one catalogue card, centred over the chat screen, while
// the shown-card signal holds it (a gifted card's block sets it). The
// backdrop and "Close" empty it; a click on the card itself keeps it open.
// Main thread only.

#include <string>
#include <string_view>

#include "src/ui/chat_view/brainrot_cards_popup/brainrot_cards_popup.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::brainrot_cards_popup {

// Nothing while `shown` holds no card.
veltra::Element brainrot_card_popup(const veltra::Signal<OptionalCard>& shown);

// The sprite address the picture may load: https, appmedia, data:image, or
// the catalogue's own assets under "/assets/brainrots/"; else "".
std::string card_sprite_src(std::string_view url);

// The rarity colour when it is a plain CSS colour, else the default frame.
std::string card_rarity_colour(std::string_view colour);

}  // namespace tavik::brainrot_cards_popup
