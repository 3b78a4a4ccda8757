/*
 * Builds an icon's SVG string in order: opening tag with the look's attributes, the shapes,
 * closing tag.
 */
#include "src/ui/components/icons.h"

#include <fmt/format.h>

namespace tavik::components {

std::string icon(Icon which, const IconLook& look) {
  const IconShapes& drawn = icon_shapes(which);
  std::string out = "<svg";
  // fill_holder wins over size.
  if (look.fill_holder) {
    out += " width=\"100%\" height=\"100%\"";
  } else if (look.size > 0) {
    out += fmt::format(" width=\"{0}\" height=\"{0}\"", look.size);
  }
  out += " viewBox=\"0 0 24 24\"";
  // Sets what currentColor means inside this svg, for fill and stroke alike.
  if (!look.color.empty()) out += fmt::format(" color=\"{}\"", look.color);
  // Solid icons ignore stroke_width and round.
  if (drawn.solid) {
    out += " fill=\"currentColor\" stroke=\"none\"";
  } else {
    out += fmt::format(" fill=\"none\" stroke=\"currentColor\" stroke-width=\"{}\"", look.stroke_width);
    if (look.round) out += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
  }
  out += " aria-hidden=\"true\">";
  out += drawn.shapes;
  out += "</svg>";
  return out;
}

}  // namespace tavik::components
