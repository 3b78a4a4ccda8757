#pragma once
// The Nearby visibility switch, stored under app.nearby.visible (absent or
// unreadable: off). The home settings only read it; the Nearby screen and the
// user-state sync are its writers (save_nearby_visible). Main thread only.

#include "veltra/vdom/global_signal.h"

namespace tavik::app {

bool init_nearby_visible();

inline veltra::GlobalSignal<bool> NEARBY_VISIBLE{init_nearby_visible};

// Writes the switch under app.nearby.visible and into NEARBY_VISIBLE.
void save_nearby_visible(bool visible);

}  // namespace tavik::app
