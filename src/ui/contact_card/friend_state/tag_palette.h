#pragma once
// The six preset friend tags and their colours. The contacts list offers
// them in palette order; any other tag name (typed by the user, or a preset
// in another letter case) is drawn in the fallback grey. Pure.

#include <array>
#include <string_view>

namespace tavik::friend_state {

struct FriendTagColour {
  std::string_view tag;
  std::string_view colour;  // "#RRGGBB"
};

inline constexpr std::string_view kOtherTagColour = "#4E5058";

// "Contact" first, "School" last.
const std::array<FriendTagColour, 6>& friend_tag_palette();

// The preset's colour when the name is one byte for byte (no trimming, no
// case folding), else kOtherTagColour.
std::string_view friend_tag_color(std::string_view tag);

// Whether the name is one of the six presets, byte for byte.
bool is_preset_friend_tag(std::string_view tag);

}  // namespace tavik::friend_state
