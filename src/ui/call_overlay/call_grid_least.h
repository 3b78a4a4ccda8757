#pragma once
// The least tile grid of a call: one tile per participant in CALL_PARTICIPANTS
// order, each with the participant's <video> (id: the tile's element id), the
// <canvas> natively decoded frames are drawn on (id + "-frame") and the name.
// The full grid with seats and the focus view takes its place. Main thread
// only.

#include "src/ui/calls/call_state.h"
#include "veltra/vdom/element.h"

namespace tavik::call_overlay {

veltra::Element CallGridLeast(const calls::CallMode& mode);

}  // namespace tavik::call_overlay
