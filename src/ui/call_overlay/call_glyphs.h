#pragma once
// The line glyphs of the call screens, as SVG elements of a given size and
// colour: person, handset, chevron, microphone (plain and crossed), video
// camera, monitor and the alert circle.

#include <string_view>

#include "veltra/vdom/element.h"

namespace tavik::call_overlay {

enum class CallGlyph { Person, Handset, ChevronLeft, Mic, MicOff, Camera, Monitor, AlertCircle };

// `extra_style` is appended to the svg's style (e.g. a rotation).
veltra::Element call_glyph(CallGlyph glyph, int size_px, std::string_view colour,
                           std::string_view extra_style = {});

}  // namespace tavik::call_overlay
