#pragma once
// The preset friend tags and their colours, as the contact screens draw
// them: the friend state's palette.

#include "src/ui/contact_card/friend_state/tag_palette.h"

namespace tavik::contact_card {

using friend_state::friend_tag_color;
using friend_state::friend_tag_palette;
using friend_state::FriendTagColour;
using friend_state::kOtherTagColour;

}  // namespace tavik::contact_card
