#pragma once
// CallOverlay: a running call above every screen (the in-call surface while
// a call is placed, joined or connected), and the call notice (CALL_NOTICE)
// in a modal with an OK button: a click on OK or on the backdrop clears it.

#include "veltra/vdom/element.h"

namespace tavik::call_overlay {

veltra::Element CallOverlay();

}  // namespace tavik::call_overlay
