/*
 * Finds a tag's colour by searching a small fixed table, and derives from that colour whether the
 * tag is a preset.
 */
#include "src/ui/contact_card/friend_state/tag_palette.h"

namespace tavik::friend_state {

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
  return kOtherTagColour;
}

// Holds only while no palette entry uses kOtherTagColour itself; such a preset would be taken for
// a custom tag.
bool is_preset_friend_tag(std::string_view tag) { return friend_tag_color(tag) != kOtherTagColour; }

}  // namespace tavik::friend_state
