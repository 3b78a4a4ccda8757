#pragma once
// CallOverlay: a ringing or running call above every screen. No call can
// start yet, so it renders nothing.

#include "veltra/vdom/element.h"

namespace tavik::call_overlay {

veltra::Element CallOverlay();

}  // namespace tavik::call_overlay
