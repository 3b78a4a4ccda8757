#pragma once
// The Nearby visibility switch, stored under app.nearby.visible (absent or
// unreadable: off). The home settings only read it; the Nearby screen and the
// user-state sync are its writers. Main thread only.

#include "veltra/vdom/global_signal.h"

namespace tavik::app {

bool init_nearby_visible();

inline veltra::GlobalSignal<bool> NEARBY_VISIBLE{init_nearby_visible};

}  // namespace tavik::app
