#pragma once
// The inline icons that more than one screen draws, by name. Each is the
// markup of a 24-unit outline SVG; a screen picks its size, stroke colour
// and width, and whether the line ends and joins are round. Screens set the
// markup as the inner HTML of their icon's holder.

#include <string>
#include <string_view>

namespace tavik::components {

enum class Icon {
  BackChevron,  // "<", the back control
  Close,        // "x", closing a header or clearing a field
  Padlock,      // a closed lock, for private fields
  Download,     // a tray with a downward arrow, saving a file
  Trash,        // a trash can, deleting
};

struct IconLook {
  int size = 0;  // width and height in px; 0 leaves the size to the holder's CSS
  std::string_view stroke = "currentColor";
  std::string_view stroke_width = "2";
  bool round = true;  // round line ends and joins
};

std::string icon(Icon which, const IconLook& look = {});

}  // namespace tavik::components
