#pragma once
// Dragging the small floating call window. A pointer down on the window's
// drag strip records where the pointer and the window were and raises the
// dragging flag; while the flag is up a layer over the whole web view takes
// the pointer, each move places the window (CALL_WINDOW_POSITION) by how far
// the pointer went, and a pointer up or cancel on the layer lowers the flag.
// Main thread only.

#include <optional>
#include <string>

#include "src/ui/calls/call_window_position.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/event_data.h"
#include "veltra/vdom/html.h"
#include "veltra/vdom/signal.h"

namespace tavik::call_overlay {

// Where the window may go: top 0..742, right 6..280 (CSS pixels).
inline constexpr double kCallWindowTopMax = 742;
inline constexpr double kCallWindowRightMin = 6;
inline constexpr double kCallWindowRightMax = 280;

// The pointer (client x, y) and the window (right, top) as the drag began.
struct CallWindowDragStart {
  double x = 0, y = 0, right = 0, top = 0;
  bool operator==(const CallWindowDragStart&) const = default;
};

// The call overlay's drag state: the start and the dragging flag.
struct CallWindowDrag {
  veltra::Signal<CallWindowDragStart> start;
  veltra::Signal<bool> dragging;
};

// Hooks of the overlay that owns the drag.
CallWindowDrag use_call_window_drag();

// Pointer down on the strip: stops the event there, starts from
// CALL_WINDOW_POSITION (or 10, 10) and raises the flag.
void start_call_window_drag(veltra::PointerEvent& event, const CallWindowDrag& drag);

// Pointer move on the layer: top = top0 + dy within 0..742, right =
// right0 - dx within 6..280, written to CALL_WINDOW_POSITION. Neither looks
// at the flag nor stops the event.
void drag_call_window(const veltra::PointerData& event, const veltra::Signal<CallWindowDragStart>& start);

// The pointer-down listener of the drag strip only, so that a press on the
// window's buttons stays a click.
veltra::html::Attr call_window_drag_strip(const CallWindowDrag& drag);

// The layer over the whole web view while dragging; nothing otherwise.
veltra::Element call_window_drag_layer(const CallWindowDrag& drag);

// The floating window's placement: fixed, right and top from the position
// (10, 10 when none), the top below the safe area.
std::string floating_call_window_style(const std::optional<calls::CallWindowPosition>& position);

}  // namespace tavik::call_overlay
