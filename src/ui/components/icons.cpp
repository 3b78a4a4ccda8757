#include "src/ui/components/icons.h"

#include <fmt/format.h>

namespace tavik::components {

namespace {

std::string_view shape(Icon which) {
  switch (which) {
    case Icon::BackChevron:
      return "<polyline points=\"15 18 9 12 15 6\"/>";
    case Icon::Close:
      return "<path d=\"M18 6L6 18M6 6l12 12\"/>";
    case Icon::Padlock:
      return "<rect x=\"5\" y=\"11\" width=\"14\" height=\"10\" rx=\"2\"/><path d=\"M8 11V7a4 4 0 0 1 8 "
             "0v4\"/>";
    case Icon::Download:
      return "<path d=\"M21 15v4a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2v-4\"/><polyline points=\"7 10 12 15 17 "
             "10\"/><line x1=\"12\" y1=\"15\" x2=\"12\" y2=\"3\"/>";
    case Icon::Trash:
      return "<path d=\"M3 6h18M8 6V4h8v2M5 6l1 15h12l1-15M10 11v6M14 11v6\"/>";
  }
  return "";
}

}  // namespace

std::string icon(Icon which, const IconLook& look) {
  std::string out = "<svg";
  if (look.size > 0) out += fmt::format(" width=\"{0}\" height=\"{0}\"", look.size);
  out += fmt::format(" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"{}\" stroke-width=\"{}\"", look.stroke,
                     look.stroke_width);
  if (look.round) out += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
  out += ">";
  out += shape(which);
  out += "</svg>";
  return out;
}

}  // namespace tavik::components
