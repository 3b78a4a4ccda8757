/*
 * Places a floating window by pointer. A press stores the pointer and window positions in signals,
 * the full-screen layer takes each move after it, and the result lands in the shared
 * CALL_WINDOW_POSITION, which the style function turns into CSS. The press has to come first,
 * because moves are measured from the stored start.
 */
#include "src/ui/call_overlay/call_window_drag.h"

#include <fmt/format.h>

#include <algorithm>

#include "veltra/vdom/hooks.h"

namespace tavik::call_overlay {

namespace {

// Sits above the window's 9500, so that moves and the release reach the layer even over the window
// itself.
constexpr const char* kDragLayer =
    "position: fixed; inset: 0; z-index: 9600; cursor: grabbing; touch-action: none;";
constexpr const char* kFloatingWindow =
    "position: fixed; z-index: 9500; box-sizing: border-box; left: auto; bottom: auto; right: {}px; top: "
    "calc(var(--safe-area-top-effective, env(safe-area-inset-top, 0px)) + {}px)";

}  // namespace

CallWindowDrag use_call_window_drag() {
  return {.start = veltra::use_signal(CallWindowDragStart{}), .dragging = veltra::use_signal(false)};
}

void start_call_window_drag(veltra::PointerEvent& event, const CallWindowDrag& drag) {
  event.stop_propagation();
  const calls::CallWindowPosition from =
      calls::CALL_WINDOW_POSITION.peek().value_or(calls::CallWindowPosition{});
  // Stored before the flag goes up, so the layer never works from the start of an earlier drag.
  drag.start.set({.x = event.client_x, .y = event.client_y, .right = from.right, .top = from.top});
  drag.dragging.set(true);
}

void drag_call_window(const veltra::PointerData& event, const veltra::Signal<CallWindowDragStart>& start) {
  const CallWindowDragStart& at = start.peek();
  const double top = std::min(std::max(at.top + (event.client_y - at.y), 0.0), kCallWindowTopMax);
  // Right is a distance from the right edge, so a move to the left raises it: from 10, dx -30
  // gives 40, and dx 1000 gives -990, held at 6.
  const double right =
      std::min(std::max(at.right - (event.client_x - at.x), kCallWindowRightMin), kCallWindowRightMax);
  calls::CALL_WINDOW_POSITION.set(calls::CallWindowPosition{.right = right, .top = top});
}

veltra::html::Attr call_window_drag_strip(const CallWindowDrag& drag) {
  return veltra::html::on_pointerdown([drag](veltra::PointerEvent& e) { start_call_window_drag(e, drag); },
                                      veltra::html::Propagation::Stop);
}

veltra::Element call_window_drag_layer(const CallWindowDrag& drag) {
  if (!drag.dragging.read()) return veltra::empty();
  using namespace veltra::html;
  auto stop = [dragging = drag.dragging] { dragging.set(false); };
  return div({attr("data-app-test", "call-window-drag-layer"), style(kDragLayer),
              on_pointermove([start = drag.start](veltra::PointerEvent& e) { drag_call_window(e, start); }),
              on_pointerup(stop), on_pointercancel(stop)});
}

std::string floating_call_window_style(const std::optional<calls::CallWindowPosition>& position) {
  const calls::CallWindowPosition at = position.value_or(calls::CallWindowPosition{});
  return fmt::format(kFloatingWindow, at.right, at.top);
}

}  // namespace tavik::call_overlay
