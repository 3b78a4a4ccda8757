/*
 * Finds a tag's colour by scanning a small fixed table and comparing names exactly.
 */
#include "src/ui/contact_card/card_rows/friend_tags.h"

namespace tavik::contact_card {

namespace {

constexpr std::array<FriendTagColour, 6> kPalette{{
    {"Contact", "#FF9500"},
    {"Family", "#FF3B30"},
    {"Friend", "#34C759"},
    {"Work", "#007AFF"},
    {"VIP", "#AF52DE"},
    {"School", "#FFD60A"},
}};

}  // namespace

const std::array<FriendTagColour, 6>& friend_tag_palette() { return kPalette; }

std::string_view friend_tag_color(std::string_view tag) {
  for (const FriendTagColour& preset : kPalette)
    if (preset.tag == tag) return preset.colour;
  // Reached by the empty tag, by custom tags and by a preset in another letter case, such as
  // "vip".
  return kOtherTagColour;
}

}  // namespace tavik::contact_card
