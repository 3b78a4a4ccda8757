/*
 * Turns a glyph value into one svg element that holds a single path on a 24 by 24 view box. A
 * switch supplies the path data, and a second check decides whether the shape is painted as a fill
 * or drawn as a stroke.
 */
#include "src/ui/call_overlay/call_glyphs.h"

#include <string>

#include <fmt/format.h>

#include "veltra/vdom/html.h"

namespace tavik::call_overlay {

namespace {

// The returned views point at string literals, so they stay valid for the whole run. A value
// outside the enum drops past the switch and gives an empty view.
std::string_view glyph_path(CallGlyph glyph) {
  switch (glyph) {
    case CallGlyph::Person:
      return "M12 12a4.5 4.5 0 1 0 0-9 4.5 4.5 0 0 0 0 9zm0 2c-4.4 0-8 2.6-8 "
             "5.5V21h16v-1.5c0-2.9-3.6-5.5-8-5.5z";
    case CallGlyph::Handset:
      return "M6.6 10.8a15.1 15.1 0 0 0 6.6 6.6l2.2-2.2a1 1 0 0 1 1-.25 11.4 11.4 0 0 0 3.6.57 1 1 0 0 1 1 "
             "1V20a1 1 0 0 1-1 1A17 17 0 0 1 3 4a1 1 0 0 1 1-1h3.5a1 1 0 0 1 1 1c0 1.25.2 2.45.57 3.57a1 1 0 "
             "0 "
             "1-.25 1z";
    case CallGlyph::ChevronLeft:
      return "M15 5l-7 7 7 7";
    case CallGlyph::Mic:
      return "M12 3a3 3 0 0 0-3 3v6a3 3 0 0 0 6 0V6a3 3 0 0 0-3-3zM5 11a7 7 0 0 0 14 0M12 18v3";
    case CallGlyph::MicOff:
      return "M12 3a3 3 0 0 0-3 3v6a3 3 0 0 0 6 0V6a3 3 0 0 0-3-3zM5 11a7 7 0 0 0 14 0M12 18v3M4 4l16 16";
    case CallGlyph::Camera:
      return "M3 7h12v10H3zM15 10l6-3v10l-6-3";
    case CallGlyph::Monitor:
      return "M3 4h18v12H3zM8 20h8M12 16v4";
    case CallGlyph::AlertCircle:
      return "M12 3a9 9 0 1 0 0 18 9 9 0 0 0 0-18zM12 7.5v6M12 16.5v.5";
  }
  return {};
}

// These two take the colour as fill with no stroke. The others are stroked with fill "none", so an
// open line such as the chevron is not filled in.
bool filled(CallGlyph glyph) { return glyph == CallGlyph::Person || glyph == CallGlyph::Handset; }

}  // namespace

veltra::Element call_glyph(CallGlyph glyph, int size_px, std::string_view colour,
                           std::string_view extra_style) {
  using namespace veltra::html;
  const std::string c(colour);
  // `extra_style` lands after the closing semicolon, so it may begin with a property name straight
  // away.
  return svg(
      {view_box("0 0 24 24"), width(std::to_string(size_px)), height(std::to_string(size_px)),
       attr("aria-hidden", "true"), style(fmt::format("display: block; flex-shrink: 0;{}", extra_style))},
      path({d(std::string(glyph_path(glyph))), fill(filled(glyph) ? c : std::string("none")),
            stroke(filled(glyph) ? std::string("none") : c), stroke_width("2"), stroke_linecap("round"),
            stroke_linejoin("round")}));
}

}  // namespace tavik::call_overlay
