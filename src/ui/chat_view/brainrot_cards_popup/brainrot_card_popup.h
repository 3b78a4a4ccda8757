#pragma once
// What the card popup (brainrot_cards_popup.h) shows of a card: its
// sprite's address and its frame's colour.

#include <string>
#include <string_view>

namespace tavik::brainrot_cards_popup {

// The sprite address the picture may load: https, appmedia, data:image, or
// the catalogue's own assets under "/assets/brainrots/"; else "".
std::string card_sprite_src(std::string_view url);

// The rarity colour when it is a plain CSS colour, else the default frame.
std::string card_rarity_colour(std::string_view colour);

}  // namespace tavik::brainrot_cards_popup
