#pragma once
// CALL_WINDOW_POSITION: where the user dragged the small floating call
// window, as its distance in CSS pixels from the web view's right edge and
// from the top of the safe area. None stands for (10, 64): the corner below
// a screen's 56 px header, so the window never covers the chat's options
// gear. In memory only:
// the sign-out reset empties it, and the call runtime empties it whenever a
// call is started, joined or answered, so each call starts in the corner.
// Main thread only.

#include <optional>

#include "veltra/vdom/global_signal.h"

namespace tavik::calls {

struct CallWindowPosition {
  double right = 10;
  double top = 64;
  bool operator==(const CallWindowPosition&) const = default;
};

namespace detail {
inline std::optional<CallWindowPosition> no_call_window_position() { return std::nullopt; }
}  // namespace detail

inline veltra::GlobalSignal<std::optional<CallWindowPosition>> CALL_WINDOW_POSITION{
    detail::no_call_window_position};

}  // namespace tavik::calls
