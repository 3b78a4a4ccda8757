#pragma once
// CallOverlay: a ringing or running call above every screen, and the call
// notice (CALL_NOTICE) in a modal with an OK button. No call can start yet,
// so only the notice shows: a click on OK or on the backdrop clears it.

#include "veltra/vdom/element.h"

namespace tavik::call_overlay {

veltra::Element CallOverlay();

}  // namespace tavik::call_overlay
