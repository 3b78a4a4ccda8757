#pragma once
// The icon set: every icon the program draws, one shape per meaning, each a
// file of assets/icons (generated into the Icon enum at build time). A screen
// picks an icon and its look, and sets the markup as the inner HTML of the
// icon's holder: components::icon(Icon::Pen, {.size = 14}).

#include <string>
#include <string_view>

#include "src/ui/components/icon_set.h"

namespace tavik::components {

struct IconLook {
  int size = 0;                         // width and height in px; 0 leaves the size to the holder's CSS
  bool fill_holder = false;             // width and height 100%, whatever the holder's size
  std::string_view color = {};          // the stroke (or a solid icon's fill); empty: the text colour
  std::string_view stroke_width = "2";  // for line drawings
  bool round = true;                    // round line ends and joins
};

std::string icon(Icon which, const IconLook& look = {});

}  // namespace tavik::components
